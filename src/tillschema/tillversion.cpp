/*
 * Reads, records and compares the schema versions. slic_CheckDBVersions fills gDBVersion from the
 * company database and gLocalDBVersion from this computer's row in SYSTillControl, adding the row
 * when it is absent. slic_Update_TillDBVersion writes that same row, and slic_VersionIsOlder works
 * on the two texts alone.
 */
#include "tillversion.h"
#include "login/reportedquery.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "sysdbgen.h"

namespace {
const QString kProgram = QStringLiteral("SysLogInCheck");

QString q(const QString &v) { return sfg_Quoted(v); }

const QueryErrorReport kReadError{ "900004", "SQL Error on Table: vcVersions :-", kProgram, "slic_CheckDBVersions" };

// Both inserts append six values in exactly this column order and then the closing bracket.
const QString kInsertColumns = QStringLiteral("INSERT INTO SYSTillControl ( "
                                              "[PCName], [MacID], [Key], [DBVersion], [LastMaint], [LastUpgrade]   "
                                              " ) VALUES ( ");

int part(const QStringList &parts, int i)
{
    return i < parts.size() ? parts[i].trimmed().toInt() : 0;   // toInt gives 0 for no number
}
}

bool slic_CheckDBVersions(const TillSession &session, QString *localVersion)
{
    const QString nothing = QStringLiteral("0.0.0");
    const auto found = [localVersion](const QString &version) {
        gLocalDBVersion = version;
        if (localVersion)
            *localVersion = version;
    };
    // Reset before the first query, so a failed read cannot leave the versions of an earlier check
    // behind.
    gDBVersion = nothing;
    found(nothing);

    ReadQuery &company = TgData::instance().vLoadQuery1;
    if (!openReported(company, { "SELECT * FROM SYSDBConfig WITH (NOLOCK) " }, kReadError))
        return false;
    if (!company.eof())
        gDBVersion = company.text("DBVersion");
    company.close();

    // A new till database has no version table yet: nothing is recorded, and
    // the upgrade creates the table.
    if (!sdb_FindTable("SYSTillControl"))
        return true;

    ReadQuery &till = TtData::instance().tLoadQuery1;
    if (!openReported(till, { "SELECT * FROM SYSTillControl WITH (NOLOCK) ", " WHERE [PCName] = " + q(session.pcName) },
                      kReadError))
        return false;
    if (!till.eof()) {
        found(till.text("DBVersion"));
        till.close();
        return true;
    }
    till.close();
    const QString today = sfg_Date(0);
    // The versions are already set here, so false means only that the new row was not written.
    return sdb_Execute({ kInsertColumns + q(session.pcName) + "," + q(QString()) + "," + q(QString()) + "," + q(nothing)
                         + "," + q(today) + "," + q(today) + ")" });
}

bool slic_Update_TillDBVersion(const TillSession &session, const QString &xVersion)
{
    const QString today = sfg_Date(0);
    const QString pc = q(session.pcName);
    // The update leaves LastMaint as it is, while the insert leaves it empty; the row made by
    // slic_CheckDBVersions has today in both date columns.
    return sdb_Execute({ "IF EXISTS ( " + QString("SELECT RECID FROM SYSTillControl") + " WHERE PCName = " + pc + " ) "
                         + "UPDATE SYSTillControl SET " + "[DBVersion] = " + q(xVersion) + "," + "[LastUpgrade] = "
                         + q(today) + " WHERE PCName = " + pc + " ELSE " + kInsertColumns + pc + "," + q(QString())
                         + "," + q(QString()) + "," + q(xVersion) + "," + q(QString()) + "," + q(today) + ")" });
}

bool slic_VersionIsOlder(const QString &xRecorded, const QString &xExpected)
{
    const QStringList recorded = xRecorded.split('.');
    const QStringList expected = xExpected.split('.');
    // The longer version sets the number of parts. "14.8" against "14.08.41" gives 14 = 14, 8 = 8,
    // then 0 < 41, so it is older. "14.10" against "14.9" stops at 10 > 9 and is not, though a
    // text comparison would say so.
    const int n = int(std::max(recorded.size(), expected.size()));
    for (int i = 0; i < n; ++i) {
        const int r = part(recorded, i), e = part(expected, i);
        if (r != e)
            return r < e;
    }
    return false;
}
