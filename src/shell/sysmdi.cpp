#include "sysmdi.h"
#include "session/sessionstate.h"
#include "session/windowfunctions.h"
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {
MdiHost g_host;
}

void smdi_SetHost(MdiHost host) { g_host = std::move(host); }

MainButtonSet smdi_MainButtonSet(const QString &xBtnSet)
{
    const auto on = [&](int position) { return xBtnSet.size() >= position && xBtnSet[position - 1] == QChar('Y'); };
    MainButtonSet set;
    if (on(1))
        set.print = true;
    if (on(2))
        set.gridCustom = set.gridExcel = set.gridGroupBox = set.gridColSort = set.gridRestore = true;
    if (on(3))
        set.gridExcel = true;
    return set;
}

void smdi_SetMainButtons(const QString &xBtnSet)
{
    if (g_host.setButtons)
        g_host.setButtons(smdi_MainButtonSet(xBtnSet));
}

void smdi_Add_FormGrid(const QString &xFormName)
{
    if (!grdForms.cell(0, 1).trimmed().isEmpty())
        grdForms.appendRow();
    const int row = grdForms.rowCount() - 1;
    grdForms.setCell(0, row, gSTitle);
    grdForms.setCell(1, row, xFormName);
    grdForms.setCell(2, row, QString::number(gFormCount));
    gSTitle.clear();
}

void smdi_Delete_FormGrid(const QString &xNo)
{
    int found = -1;
    for (int row = 0; row < grdForms.rowCount(); ++row)
        if (grdForms.cell(2, row) == xNo)
            found = row;
    // Row 0 is the header; its "No. " is never an identifier.
    if (found < 1)
        return;
    if (grdForms.rowCount() == 2) {
        for (int col = 0; col < 3; ++col)
            grdForms.setCell(col, found, QString());
    } else {
        grdForms.removeRow(found);
    }
}

void smdi_Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void smdi_Close_ALL_MDIForms()
{
    QMdiArea *area = g_host.childArea ? g_host.childArea() : nullptr;
    if (!area)
        return;
    // The list is taken once: a window closed here is freed later, and one
    // freed meanwhile is skipped.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow *w : area->subWindowList())
        children.append(w);
    // The pause is between windows: none after the last. The busy pointer
    // says that the program is closing them meanwhile.
    if (!children.isEmpty())
        sfg_SetCursor("BUSY");
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (children[i])
            children[i]->close();
        if (i + 1 < children.size())
            smdi_Wait(smdi_CloseIntervalMs);
    }
    if (!children.isEmpty())
        sfg_SetCursor("RESET");
}
