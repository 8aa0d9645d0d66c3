#include "mainmenu.h"
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace {
// Top-level captions carry four spaces before and ten after; Exit five each side.
QString top(const QString &caption) { return "    " + caption + "          "; }
}

const QList<MainMenuItem> &mainMenuItems()
{
    using K = MainMenuItem;
    static const QList<MainMenuItem> items{
        { K::TopMenu, "MNU100_StockControl1", top("&Stock Control"), {}, {}, {} },
        { K::Command, "MNU110_StockMaster1", "Stock Master", "IQC100", "Stock Control : Stock Master", "MNU100_StockControl1" },
        { K::Command, "MNU111_DepartmentMaster1", "&Department Master", "IQC101", "Stock Control : Department Master", "MNU100_StockControl1" },
        { K::Separator, "N1", "-", {}, {}, "MNU100_StockControl1" },
        { K::Command, "MNU140_LoadGRVs1", "Load GRVs", "IQC140", "Stock Receipts (GRVs)", "MNU100_StockControl1" },
        { K::Separator, "N2", "-", {}, {}, "MNU100_StockControl1" },
        { K::Command, "MNU120_StockTransactions1", "Stock Transactions", "IQC150", "Stock Control : Stock Transactions", "MNU100_StockControl1" },

        { K::TopMenu, "MNU200_Debtors1", top("&Debtors"), {}, {}, {} },
        { K::Command, "MNU210_DebtorsMaster1", "Debtors Master", "IQC200", "Debtors Master", "MNU200_Debtors1" },
        { K::Command, "MNU211_DebtorsTransactions1", "Debtors Transactions", "IQC201", "Debtors Transactions", "MNU200_Debtors1" },

        { K::TopMenu, "MNU300_Creditors1", top("&Creditors"), {}, {}, {} },
        { K::Command, "MNU310_CreditorsMaster1", "Creditors Master", "IQC300", "Creditors Master", "MNU300_Creditors1" },
        { K::Command, "MNU311_CreditorsTransactions1", "Creditors Transactions", "IQC301", "Creditors Transactions", "MNU300_Creditors1" },

        { K::TopMenu, "MNU400_PointofSale1", top("&Point of Sale"), {}, {}, {} },
        { K::Command, "MNU410_InvoicesCRNotes1", "&Invoices/CR-Notes", "IQC410", "Import Invoices / Credit Notes", "MNU400_PointofSale1" },

        { K::TopMenu, "MNU500_CSVImportUtilities1", top("CSV Import &Utilities"), {}, {}, {} },
        { K::SubMenu, "M510_StockControl1", "Stock Control", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::Command, "MNU51010_ImportIQStocTran1", "Import IQStocTran", "IQC122", "Import to Table : IQStocTran", "M510_StockControl1" },
        { K::SubMenu, "M520_Debtors1", "Debtors", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::Command, "MNU52010_ImportIQDebtTran1", "Import IQDebtTran", "IQC123", "Import to Table : IQDebtTran", "M520_Debtors1" },
        { K::SubMenu, "M530_Creditors1", "Creditors", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::Command, "MNU53010_ImportIQCredTran1", "Import IQCredTran", "IQC124", "Import to Table : IQCredTran", "M530_Creditors1" },
        { K::SubMenu, "M540_PointofSale1", "Point of Sale", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::Command, "MNU54010_ImportIQInvoices1", "Import IQInvoices", "IQC110", "Import to Table : IQInvoices", "M540_PointofSale1" },
        { K::Command, "MNU54020_ImportIQInvItems1", "Import IQInvItems", "IQC120", "Import to Table : IQInvItems", "M540_PointofSale1" },
        { K::Command, "MNU54030_ImportIQSales1", "Import IQSales", "IQC121", "Import to Table : IQSales", "M540_PointofSale1" },
        { K::Command, "MNU54040_ImportIQTillHist1", "Import IQTillHist", "IQC126", "Import to Table : IQTillHiist", "M540_PointofSale1" },
        { K::Command, "MNU54050_ImportIQTenderDetail1", "Import IQTenderDetail", "IQC125", "Import to Table : IQTenderDetail", "M540_PointofSale1" },

        { K::TopMenu, "MNU900_Exit1", "     &Exit     ", {}, {}, {} },
        { K::ExitCommand, "MNU999_Exit2", "&Exit", {}, {}, "MNU900_Exit1" },
    };
    return items;
}

void buildMainMenu(QMenuBar *bar, const std::function<void(const QString &, const QString &)> &onCommand,
                   const std::function<void()> &onExit)
{
    bar->setObjectName("MainMenu");
    QHash<QString, QMenu *> menus;
    for (const MainMenuItem &item : mainMenuItems()) {
        QMenu *parent = menus.value(item.parent);
        switch (item.kind) {
        case MainMenuItem::TopMenu:
        case MainMenuItem::SubMenu: {
            QMenu *menu = parent ? parent->addMenu(item.caption) : bar->addMenu(item.caption);
            menu->setObjectName(item.objectName);
            menu->menuAction()->setObjectName(item.objectName);
            menus.insert(item.objectName, menu);
            break;
        }
        case MainMenuItem::Separator:
            parent->addSeparator()->setObjectName(item.objectName);
            break;
        case MainMenuItem::Command: {
            QAction *action = parent->addAction(item.caption);
            action->setObjectName(item.objectName);
            const QString code = item.formCode, title = item.title;
            QObject::connect(action, &QAction::triggered, bar, [onCommand, code, title] { onCommand(code, title); });
            break;
        }
        case MainMenuItem::ExitCommand: {
            QAction *action = parent->addAction(item.caption);
            action->setObjectName(item.objectName);
            QObject::connect(action, &QAction::triggered, bar, [onExit] { onExit(); });
            break;
        }
        }
    }
}
