/*
 * Builds an in-memory table of access codes in layers and answers permission questions from it.
 * The suite's declared points go in first, all denied; group rows and then user rows overwrite the
 * codes module by module, and the report levels follow in a table of their own. The steps share
 * grdAccess, acc_CO, acc_Branch and acc_UserCode, so acc_LoadAccess sets these before any rights
 * are read, and gSuite and gUserGroup have to be set before it is called. Checks read the loaded
 * table without a query and may ask for a supervisor override.
 */
#include "sysaccess.h"
#include "reportedquery.h"
#include "supervisor.h"
#include "systemcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

namespace {
const QString kProgram = QStringLiteral("SysLoadAccess");

// Gives every declared access point of a module that the open query names
// its Options, then closes the query. Undeclared points are ignored.
void applyOptions(ReadQuery &q, const QString &modCode)
{
    for (; !q.eof(); q.next()) {
        const int accessNo = q.value("AccessNo").toInt();
        for (AccessRow &row : grdAccess) {
            // The module code is compared exactly, case included, so a row that differs only in
            // case leaves the point as it was.
            if (row.ModCode == modCode && row.AccessNo == accessNo) {
                // An empty Options replaces the earlier code too, and an empty code counts as
                // denied in sfslv_CheckUserAccess.
                row.AccessValue = q.text("Options");
                break;
            }
        }
    }
    q.close();
}

// Sets the flag on the rows of one report level; a level without a row in grdRepAccess is ignored,
// so rights alone cannot create one.
void setRepAccess(const QString &level, const QString &allowed)
{
    for (RepAccessRow &row : grdRepAccess)
        if (row.AccessLevel == level)
            row.Allowed = allowed;
}
}

const QStringList &acc_ModuleOrder()
{
    // A module has to be listed here for its rights to be read: points declared under another code
    // stay at "N", even when the group or user table holds a row for them.
    static const QStringList order{ "BUD", "CRO", "CRD", "STK", "DEB", "POS", "PUR", "REP", "GSM",
                                    "UTL", "GLG", "RTN", "TIL", "FIX", "FLT", "SEC", "VPN", "COF",
                                    "VIP", "RTB", "SYS", "OCO", "SVM", "WKS", "SER", "IBI", "EMM" };
    return order;
}

void acc_LoadAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode)
{
    // Has to run first, since the group and user steps only change rows that exist. If its query
    // fails the table stays empty and sfslv_CheckUserAccess refuses whatever is asked.
    acc_LoadAccessGrid();
    acc_CO = xCO;
    acc_Branch = xBranch;
    acc_UserCode = xUserCode;
    // The user's own right overrides the group's, which overrides "N".
    for (const QString &mod : acc_ModuleOrder()) {
        // With "Y" from the group and "S" from the user, a point ends as "S". Without a user row,
        // or when the user query fails, it stays "Y".
        acc_LoadGroupAccess(mod);
        acc_LoadUserAccess(mod);
    }
    acc_Load_RepAccess();
}

void acc_LoadAccessGrid()
{
    // Emptied before the query, so a failed reload cannot leave the rights of the previous user in
    // place.
    grdAccess.clear();
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    if (!openReported(q,
                      { "SELECT * FROM vcSysAccess WITH (NOLOCK) ", " WHERE [Suite] = " + sfg_Quoted(gSuite),
                        " ORDER BY [ModCode], [AccessNo]" },
                      { "999999", "SQL Error on Table: vcSysAccess :-", "DataCMN", "acc_LoadAccessGrid" }))
        return;
    // Every access point starts denied, whoever the user is: only the group
    // and user rights below can open one.
    for (; !q.eof(); q.next())
        grdAccess.append({ q.text("ModCode"), q.value("AccessNo").toInt(), "N", q.text("AccessName") });
    q.close();
}

// The filter has company, group and module but no branch, so a group's rights are the same in all
// branches of the company.
void acc_LoadGroupAccess(const QString &xModCode)
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (openReported(q,
                     { "SELECT [AccessNo], [Options] ", " FROM SYSGrpAccess WITH (NOLOCK) ",
                       " WHERE [CO] = " + sfg_Quoted(acc_CO), " AND [UserGroup] = " + sfg_Quoted(gUserGroup),
                       " AND [ModCode] = " + sfg_Quoted(xModCode), " ORDER BY [AccessNo] " },
                     { "800004", "SQL Error on Table: SYSGrpAccess", kProgram, "acc_LoadGroupAccess" }))
        applyOptions(q, xModCode);
}

// User rights are also filtered by branch, so one user can hold different codes in two branches.
// Has to follow the group step for the same module, or the group's codes would overwrite the
// user's.
void acc_LoadUserAccess(const QString &xModCode)
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (openReported(q,
                     { "SELECT [AccessNo], [Options] ", " FROM SYSUserAccess WITH (NOLOCK) ",
                       " WHERE [CO] = " + sfg_Quoted(acc_CO), " AND [Branch] = " + sfg_Quoted(acc_Branch),
                       " AND [UserCode] = " + sfg_Quoted(acc_UserCode), " AND [ModCode] = " + sfg_Quoted(xModCode),
                       " ORDER BY [AccessNo] " },
                     { "800003", "SQL Error on Table: SYSUserAccess", kProgram, "acc_LoadAccess" }))
        applyOptions(q, xModCode);
}

// Starts each level at "N", lets the group's rows open levels, then lets the user's rows set them
// either way. With group rows for levels 1 and 2, and user rows for 2 with AllowAccess 0 and 3
// with AllowAccess 1, declared levels 1 and 3 end as "Y" and 2 as "N". A failed query ends the
// load with the flags set so far.
void acc_Load_RepAccess()
{
    grdRepAccess.clear();
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (!openReported(q, { "SELECT * FROM SysRepAccessLevel WITH (NOLOCK) ", " ORDER BY [AccessLevel] " },
                      { "800004", "SQL Error on Table: SysRepAccessLevel", kProgram, "acc_Load_RepAccess" }))
        return;
    for (; !q.eof(); q.next())
        grdRepAccess.append({ q.text("AccessLevel"), q.text("Description"), "N" });
    // The same query object is opened again for the next statement, so it is closed between the
    // reads.
    q.close();
    if (grdRepAccess.isEmpty())
        return;

    if (!openReported(q,
                      { "SELECT * FROM SYSGrpRepAccess WITH (NOLOCK) ", " WHERE [UserGroup] = " + sfg_Quoted(gUserGroup),
                        " ORDER BY [AccessLevel] " },
                      { "800004", "SQL Error on Table: SYSGrpRepAccess", kProgram, "acc_Load_RepAccess" }))
        return;
    bool groupHasRows = false;
    for (; !q.eof(); q.next()) {
        groupHasRows = true;
        setRepAccess(q.text("AccessLevel"), "Y");
    }
    q.close();
    // The user's own levels count only for a group that has levels at all.
    if (!groupHasRows)
        return;

    if (!openReported(q,
                      { "SELECT * FROM SYSUserRepAccess WITH (NOLOCK) ", " WHERE [CO] = " + sfg_Quoted(gCO),
                        " AND [Branch] = " + sfg_Quoted(gBranch), " AND [UserCode] = " + sfg_Quoted(gUserCode),
                        " ORDER BY [AccessLevel] " },
                      { "800004", "SQL Error on Table: SYSUserRepAccess", kProgram, "acc_Load_RepAccess" }))
        return;
    for (; !q.eof(); q.next())
        setRepAccess(q.text("AccessLevel"), q.value("AllowAccess").toDouble() != 0 ? "Y" : "N");
    q.close();
}

QString sfslv_GetAccess(const QString &xModCode, int xAccessNo)
{
    QString result;
    for (const AccessRow &row : grdAccess)
        if (row.ModCode == xModCode && row.AccessNo == xAccessNo)
            result = row.AccessValue;
    return result;
}

// The two sets of override codes do not overlap, so at most one kind of override is asked for, and
// a refused single override does not lead on to the double one. Codes such as "N" or empty text go
// straight to the refusal without calling a supervisor check.
bool sfslv_CheckUserAccess(const QString &xModule, int xAccessNo, const QString &xDisplay)
{
    const QString code = sfslv_GetAccess(xModule, xAccessNo);
    if (code == "Y")
        return true;
    if ((code == "S" || code == "F" || code == "G") && sfslv_SupervisorCheck(xModule, xAccessNo))
        return true;
    if ((code == "D" || code == "W" || code == "V") && sfslv_DoubleSuperCheck(xModule, xAccessNo))
        return true;
    // Any xDisplay other than "Y", a small "y" included, makes the refusal silent.
    if (xDisplay == "Y")
        sfg_AccessDlg(xModule + " [" + QString::number(xAccessNo) + "]", "SysFuncSalvern", "sfslv_CheckUserAccess", 0);
    return false;
}
