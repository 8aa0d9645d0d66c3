/*
 * Finds the option for one access point by reading the group's row and then the user's, both
 * through vLoadQuery2. A failed read ends the search with the option still "N".
 */
#include "superrights.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

bool superOption(const SuperRightReads &reads, const QString &userGroup, const QString &userCode,
                 const QString &modCode, int accessNo, QString *option)
{
    *option = "N";
    ReadQuery &q = TgData::instance().vLoadQuery2;
    const QString accessText = sfg_Quoted(QString::number(accessNo));

    if (!openReported(q,
                      { "SELECT " + reads.selectList + " FROM SYSGrpAccess WITH (NOLOCK)",
                        " WHERE [CO] = " + sfg_Quoted(gCO), " AND [UserGroup] = " + sfg_Quoted(userGroup),
                        " AND [ModCode] = " + sfg_Quoted(modCode), " AND [AccessNo] = " + accessText },
                      reads.groupError))
        return false;
    // The presence of a row is kept apart from its text, and both are taken before the query is
    // filled again.
    const bool groupRow = !q.eof();
    const QString groupOption = q.text("Options");
    q.close();

    // This read is also bound to gBranch, so a user's own option holds for one branch, while the
    // group's holds for the whole company.
    if (!openReported(q,
                      { "SELECT " + reads.selectList + " FROM SYSUserAccess WITH (NOLOCK)",
                        " WHERE [CO] = " + sfg_Quoted(gCO), " AND [Branch] = " + sfg_Quoted(gBranch),
                        " AND [UserCode] = " + sfg_Quoted(userCode), " AND [ModCode] = " + sfg_Quoted(modCode),
                        " AND [AccessNo] = " + accessText },
                      reads.userError))
        return false;
    const bool userRow = !q.eof();
    const QString userOption = q.text("Options");
    q.close();

    // The row decides, not its content: group "Y" with user "N" gives "N", and a user row with
    // empty Options gives an empty option, not the group's.
    if (userRow)
        *option = userOption;
    else if (groupRow)
        *option = groupOption;
    return true;
}
