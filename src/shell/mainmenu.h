#pragma once
// The main window's menu: every item with its object name, caption and, for
// commands, the form code and title handed to ShowMDIChild. The menus are
// its own; the commands that open forms are the catalogue's, each form at
// its menu place.
#include <QList>
#include <QString>
#include <functional>

class QMenuBar;

struct MainMenuItem
{
    // Command opens a form of the catalogue; WindowCommand a window of the
    // program's own ("Migrate a Shop"), by a code that is no form's.
    enum Kind { TopMenu, SubMenu, Command, Separator, ExitCommand, WindowCommand };
    Kind kind;
    QString objectName;
    QString caption;
    QString formCode;
    QString title;
    QString parent;   // object name of the menu holding it; empty for top-level menus
};

// The items in menu order.
const QList<MainMenuItem> &mainMenuItems();

// Fills the menu bar: commands (window commands too) call onCommand(form
// code or window code, title), the Exit
// command calls onExit. Menus and actions carry the items' object names.
void buildMainMenu(QMenuBar *bar, const std::function<void(const QString &, const QString &)> &onCommand,
                   const std::function<void()> &onExit);
