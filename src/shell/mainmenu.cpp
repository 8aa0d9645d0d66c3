/*
 * Merges the fixed menu frame with the form catalogue into one flat, ordered list and turns that
 * list into the menu bar. Each menu stands in the list before the items that name it as parent.
 * The builder relies on this, because it looks parents up by object name in a hash that it fills
 * on the way. The merged list is built on first use and shared afterwards.
 */
#include "mainmenu.h"
#include "conversion/formcatalogue.h"
#include "migratewindow.h"
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {
// Top-level captions carry four spaces before and ten after; Exit five each side.
QString top(const QString &caption) { return "    " + caption + "          "; }

// The menus themselves and the Exit command. The items that open forms are
// the catalogue's: each form names its menu and its place there.
const QList<MainMenuItem> &menuFrame()
{
    using K = MainMenuItem;
    // The last three fields are form code, title and parent. A submenu must stand after the menu
    // it names as parent.
    static const QList<MainMenuItem> items{
        { K::TopMenu, "MNU100_StockControl1", top("&Stock Control"), {}, {}, {} },
        { K::TopMenu, "MNU200_Debtors1", top("&Debtors"), {}, {}, {} },
        { K::TopMenu, "MNU300_Creditors1", top("&Creditors"), {}, {}, {} },
        { K::TopMenu, "MNU400_PointofSale1", top("&Point of Sale"), {}, {}, {} },
        { K::TopMenu, "MNU500_CSVImportUtilities1", top("CSV Import &Utilities"), {}, {}, {} },
        { K::SubMenu, "M510_StockControl1", "Stock Control", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::SubMenu, "M520_Debtors1", "Debtors", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::SubMenu, "M530_Creditors1", "Creditors", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::SubMenu, "M540_PointofSale1", "Point of Sale", {}, {}, "MNU500_CSVImportUtilities1" },
        { K::TopMenu, "MNU800_Options1", top("&Options"), {}, {}, {} },
        { K::WindowCommand, "MNU810_MigrateShop1", "&Migrate a Shop", kMigrateWindowCode, "Migrate a Shop",
          "MNU800_Options1" },
        { K::TopMenu, "MNU900_Exit1", "     &Exit     ", {}, {}, {} },
        { K::ExitCommand, "MNU999_Exit2", "&Exit", {}, {}, "MNU900_Exit1" },
    };
    return items;
}

// The forms a menu offers, in their places.
QList<const FormSpec *> formsOf(const QString &menu)
{
    // The pointers aim into the list that formCatalogue() hands out, so that list must outlive
    // them.
    QList<const FormSpec *> forms;
    for (const FormSpec &f : formCatalogue())
        if (f.menu.parent == menu)
            forms << &f;
    // Stable, so that forms with the same position keep their catalogue order: positions 20, 10,
    // 10 come out as the two tens in catalogue order, then the 20.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const FormSpec *a, const FormSpec *b) { return a->menu.position < b->menu.position; });
    return forms;
}
}

const QList<MainMenuItem> &mainMenuItems()
{
    // The lambda runs once, on the first call; later calls return the same list, so references to
    // it stay valid.
    static const QList<MainMenuItem> items = [] {
        QList<MainMenuItem> all;
        for (const MainMenuItem &item : menuFrame()) {
            all << item;
            if (item.kind != MainMenuItem::TopMenu && item.kind != MainMenuItem::SubMenu)
                continue;
            // Forms go in directly behind their menu's own entry. A form placed in the CSV import
            // menu itself would therefore come above its four submenus. A form whose parent
            // matches no menu of the frame gets no item.
            for (const FormSpec *f : formsOf(item.objectName)) {
                const MenuPlace &m = f->menu;
                // A separator belongs to the form below it and takes its object name from
                // separatorBefore.
                if (!m.separatorBefore.isEmpty())
                    all << MainMenuItem{ MainMenuItem::Separator, m.separatorBefore, "-", {}, {}, m.parent };
                all << MainMenuItem{ MainMenuItem::Command, m.objectName, m.caption, f->code, m.title, m.parent };
            }
        }
        return all;
    }();
    return items;
}

void buildMainMenu(QMenuBar *bar, const std::function<void(const QString &, const QString &)> &onCommand,
                   const std::function<void()> &onExit)
{
    bar->setObjectName("MainMenu");
    QHash<QString, QMenu *> menus;
    for (const MainMenuItem &item : mainMenuItems()) {
        // Null when the parent name is empty or not yet in the hash. A menu then goes on the bar
        // itself; separators and commands use the pointer unchecked and need their menu earlier in
        // the list.
        QMenu *parent = menus.value(item.parent);
        switch (item.kind) {
        case MainMenuItem::TopMenu:
        case MainMenuItem::SubMenu: {
            QMenu *menu = parent ? parent->addMenu(item.caption) : bar->addMenu(item.caption);
            menu->setObjectName(item.objectName);
            // A menu and the action that shows it are separate objects; both get the name, so
            // either can be found by it.
            menu->menuAction()->setObjectName(item.objectName);
            menus.insert(item.objectName, menu);
            break;
        }
        case MainMenuItem::Separator:
            parent->addSeparator()->setObjectName(item.objectName);
            break;
        case MainMenuItem::Command:
        case MainMenuItem::WindowCommand: {
            QAction *action = parent->addAction(item.caption);
            action->setObjectName(item.objectName);
            const QString code = item.formCode, title = item.title;
            // The lambda keeps its own copies of the callback, code and title, since it runs long
            // after this function has returned. With the bar as context, the connection ends when
            // the bar is destroyed.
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
