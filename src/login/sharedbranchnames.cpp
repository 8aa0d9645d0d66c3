/*
 * Reads the sharing row of the session's company and branch and turns its six branch codes into
 * display texts, with one lookup for each. The lookups hand their results over in gSParam1, so a
 * successful load overwrites what a caller kept there.
 */
#include "sharedbranchnames.h"
#include "login/lookups.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include <QStringList>

namespace {
// "code - name" of a branch of the session's company; empty when not found.
QString branchText(const QString &branch)
{
    // The result must be taken from gSParam1 before the next lookup replaces it.
    sld_GetBranchName(gCO, branch);
    return gSParam1;
}
}

bool sli_LoadSharedBranchNames(SharedBranchNames *names)
{
    *names = SharedBranchNames{};
    ReadQuery &query = TgData::instance().vQuery2;
    query.close();
    query.clear();
    query.add("SELECT * FROM SysBRShare WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + sfg_Quoted(gCO));
    query.add(" AND [Branch] = " + sfg_Quoted(gBranch));
    if (!query.open()) {
        const QString error = query.lastError();
        query.close();
        sfg_ErrorDlg("900002", "SQL Error on Table: SysBRShare :-\n" + error, "CMN997A", "FormShow");
        return false;
    }
    if (query.eof()) {
        query.close();
        sfg_ErrorDlg("900001", "NO Shared Branches Loaded", "CMN997A", "FormShow");
        return false;
    }
    // The codes are copied and the query closed before the lookups run, so these need no open row.
    // The order here fixes the indexes below: SHCRD is codes[1] and SHDEB is codes[2].
    const QStringList codes{ query.text("SHSTK"), query.text("SHCRD"), query.text("SHDEB"),
                             query.text("SHGLG"), query.text("SHPUR"), query.text("SHVIP") };
    query.close();
    names->stock = branchText(codes[0]);
    names->creditors = branchText(codes[1]);
    names->debtors = branchText(codes[2]);
    names->ledger = branchText(codes[3]);
    names->purchasing = branchText(codes[4]);
    names->loyalty = branchText(codes[5]);
    return true;
}
