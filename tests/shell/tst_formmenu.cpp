// The main menu and the forms of the catalogue: every item that opens a form
// opens one of the catalogue, every form has exactly one item, and the menu
// reads as it always has (items, order, captions, titles), down to the
// form codes the window registry knows.
#include "shell/childwindowregistry.h"
#include "conversion/formcatalogue.h"
#include "shell/mainmenu.h"
#include <QTest>

namespace {
// Turns a kind into the first word of the lines compared in itemsAsEver().
QString kindName(MainMenuItem::Kind kind)
{
    // There is no default branch, so a compiler can warn when a new kind is added and not handled.
    // A value outside the enumeration gives an empty string.
    switch (kind) {
    case MainMenuItem::TopMenu:
        return "menu";
    case MainMenuItem::SubMenu:
        return "submenu";
    case MainMenuItem::Command:
        return "command";
    case MainMenuItem::Separator:
        return "separator";
    case MainMenuItem::ExitCommand:
        return "exit";
    case MainMenuItem::WindowCommand:
        return "window";
    }
    return QString();
}
}

// Works on the menu and catalogue tables as plain data, without building a main window. The tables
// are held against each other first and then against fixed lists, so a change to an item or a code
// has to be made in the expected lists too.
class TestFormMenu : public QObject
{
    Q_OBJECT

private slots:
    void everyFormHasOneItem()
    {
        // Number of Command items for each form code. The first ++ on a new code starts from 0.
        QHash<QString, int> items;
        for (const MainMenuItem &m : mainMenuItems())
            if (m.kind == MainMenuItem::Command) {
                // Checks one direction: an item must not name a form that the catalogue lacks.
                // MIGRATE is a WindowCommand and is therefore not looked up.
                QVERIFY2(findForm(m.formCode), qPrintable(m.objectName + " opens " + m.formCode));
                ++items[m.formCode];
            }
        // The other direction. value() gives 0 for a code without an item, so a form left out of
        // the menu is reported as "has 0 items", and one listed twice as "has 2 items".
        for (const FormSpec &f : formCatalogue())
            QVERIFY2(items.value(f.code) == 1, qPrintable(f.code + QString(" has %1 items").arg(items.value(f.code))));
        // With the two checks above this makes the codes in the menu and in the catalogue the same
        // set.
        QCOMPARE(items.size(), formCatalogue().size());
    }

    // Kind, object name, caption, form code, title and parent of each item, in order.
    void itemsAsEver()
    {
        QStringList items;
        // Empty fields keep their bars, so each line has exactly five. The separator N1 has no
        // form code and no title and reads "separator|N1|-|||" followed by its parent; a top menu
        // has no parent either and ends in three bars.
        for (const MainMenuItem &m : mainMenuItems())
            items << QStringList{ kindName(m.kind), m.objectName, m.caption, m.formCode, m.title, m.parent }.join('|');
        // The blanks around the top captions are part of the text and are compared too. A submenu
        // is followed directly by its own items, which name it as their parent.
        const QStringList expected{
            "menu|MNU100_StockControl1|    &Stock Control          |||",
            "command|MNU110_StockMaster1|Stock Master|IQC100|Stock Control : Stock Master|MNU100_StockControl1",
            "command|MNU111_DepartmentMaster1|&Department Master|IQC101|Stock Control : Department Master|MNU100_StockControl1",
            "separator|N1|-|||MNU100_StockControl1",
            "command|MNU140_LoadGRVs1|Load GRVs|IQC140|Stock Receipts (GRVs)|MNU100_StockControl1",
            "separator|N2|-|||MNU100_StockControl1",
            "command|MNU120_StockTransactions1|Stock Transactions|IQC150|Stock Control : Stock Transactions|MNU100_StockControl1",
            "menu|MNU200_Debtors1|    &Debtors          |||",
            "command|MNU210_DebtorsMaster1|Debtors Master|IQC200|Debtors Master|MNU200_Debtors1",
            "command|MNU211_DebtorsTransactions1|Debtors Transactions|IQC201|Debtors Transactions|MNU200_Debtors1",
            "menu|MNU300_Creditors1|    &Creditors          |||",
            "command|MNU310_CreditorsMaster1|Creditors Master|IQC300|Creditors Master|MNU300_Creditors1",
            "command|MNU311_CreditorsTransactions1|Creditors Transactions|IQC301|Creditors Transactions|MNU300_Creditors1",
            "menu|MNU400_PointofSale1|    &Point of Sale          |||",
            "command|MNU410_InvoicesCRNotes1|&Invoices/CR-Notes|IQC410|Import Invoices / Credit Notes|MNU400_PointofSale1",
            "menu|MNU500_CSVImportUtilities1|    CSV Import &Utilities          |||",
            "submenu|M510_StockControl1|Stock Control|||MNU500_CSVImportUtilities1",
            "command|MNU51010_ImportIQStocTran1|Import IQStocTran|IQC122|Import to Table : IQStocTran|M510_StockControl1",
            "submenu|M520_Debtors1|Debtors|||MNU500_CSVImportUtilities1",
            "command|MNU52010_ImportIQDebtTran1|Import IQDebtTran|IQC123|Import to Table : IQDebtTran|M520_Debtors1",
            "submenu|M530_Creditors1|Creditors|||MNU500_CSVImportUtilities1",
            "command|MNU53010_ImportIQCredTran1|Import IQCredTran|IQC124|Import to Table : IQCredTran|M530_Creditors1",
            "submenu|M540_PointofSale1|Point of Sale|||MNU500_CSVImportUtilities1",
            "command|MNU54010_ImportIQInvoices1|Import IQInvoices|IQC110|Import to Table : IQInvoices|M540_PointofSale1",
            "command|MNU54020_ImportIQInvItems1|Import IQInvItems|IQC120|Import to Table : IQInvItems|M540_PointofSale1",
            "command|MNU54030_ImportIQSales1|Import IQSales|IQC121|Import to Table : IQSales|M540_PointofSale1",
            "command|MNU54040_ImportIQTillHist1|Import IQTillHist|IQC126|Import to Table : IQTillHiist|M540_PointofSale1",
            "command|MNU54050_ImportIQTenderDetail1|Import IQTenderDetail|IQC125|Import to Table : IQTenderDetail|M540_PointofSale1",
            "menu|MNU800_Options1|    &Options          |||",
            "window|MNU810_MigrateShop1|&Migrate a Shop|MIGRATE|Migrate a Shop|MNU800_Options1",
            "menu|MNU900_Exit1|     &Exit     |||",
            "exit|MNU999_Exit2|&Exit|||MNU900_Exit1",
        };
        // Compares the order as well as the content; on a mismatch Qt Test reports the index of
        // the first line that differs.
        QCOMPARE(items, expected);
    }

    // The codes the window registry knows: the catalogue's, in order of code.
    void registryCodes()
    {
        // Ascending by code, not in menu order: IQC110 comes third here although its item stands
        // near the end of the menu.
        QCOMPARE(childFormCodes(), QStringList({ "IQC100", "IQC101", "IQC110", "IQC120", "IQC121", "IQC122",
                                                 "IQC123", "IQC124", "IQC125", "IQC126", "IQC140", "IQC150",
                                                 "IQC200", "IQC201", "IQC300", "IQC301", "IQC410" }));
        for (const FormSpec &f : formCatalogue()) {
            // Each catalogue code has to be known to the registry, and its class name is the code
            // with "Tfrm" in front: IQC101 gives "TfrmIQC101".
            QVERIFY(isChildFormCode(f.code));
            QCOMPARE(childWindowClassName(f.code), "Tfrm" + f.code);
        }
        // The lookup is exact: a code in lower case is as unknown as one that does not exist, and
        // an unknown code has an empty class name.
        QVERIFY(!isChildFormCode("IQC999"));
        QVERIFY(!isChildFormCode("iqc101"));
        QCOMPARE(childWindowClassName("IQC999"), QString());
    }
};

// Creates a QCoreApplication only, so the test runs without a display. A check that needs a widget
// or a pixmap cannot be added here without changing this macro.
QTEST_GUILESS_MAIN(TestFormMenu)
#include "tst_formmenu.moc"
