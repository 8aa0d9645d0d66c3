#pragma once
// The company workstation the conversion benchmarks run on: common and
// company databases from the shared schemas in a folder, the session of a
// logged-in user, and a run display that shows nothing.
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "platform/dbconnection.h"
#include "session/recordingdialogs.h"
#include "platform/schemas.h"
#include "platform/sqlite/sqlitedialect.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include <QFile>
#include <QSqlDatabase>
#include <cstdio>

namespace Bench {

// A conversion run of the member on a grid, as the window's Process does.
// The commit policy: the default groups, or one transaction per batch.
inline RunSummary convert(RunMember &member, const ExportTable &grid, ClearOption clear,
                          const CommitPolicy &policy = CommitPolicy())
{
    GridRows rows(grid);
    BatchTarget company(BatchTarget::Database::Company);
    RunDisplay nothingShown;
    RunCore run(member, rows, company, nothingShown, RunContext::fromSession());
    run.setCommitPolicy(policy);
    return run.process(clear);
}

// Calls f with every record of a grid as a run reads it.
template <class F>
void forEachRecord(const ExportTable &grid, F f)
{
    GridRows rows(grid);
    rows.open();
    while (const Row *row = rows.next())
        f(*row);
}

// A fresh SQLite file holding the statements' tables and rows (or the
// statements run on the file as it is).
inline bool build(const QString &path, const QStringList &statements, bool fresh = true)
{
    if (fresh)
        QFile::remove(path);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-setup");
        db.setDatabaseName(path);
        QString error;
        ok = db.open() && SqliteDialect::prepare(db, &error);
        for (const QString &s : statements)
            if (ok && !SqliteDialect::exec(db, s, &error)) {
                std::fprintf(stderr, "%s\n%s\n", qPrintable(s), qPrintable(error));
                ok = false;
            }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-setup");
    return ok;
}

// Installs `dialogs` (questions answered yes, errors on stderr), creates the
// common and company databases in `folder`, connects them and sets the
// session of company 01.
inline bool openCompany(const QString &folder, RecordingDialogs &dialogs)
{
    dialogs.defaultAnswer = true;
    dialogs.echo = [](const RecordingDialogs::Entry &e) {
        if (e.kind == "error")
            std::fprintf(stderr, "error %s: %s\n", qPrintable(e.errorNo), qPrintable(e.text));
    };
    installDialogSeam(&dialogs);
    sfg_SetProgramFolder(folder);
    sfg_InitGlobalVars();
    setEmbeddedDatabaseFolder(folder);
    if (!build(folder + "/company.db", Schemas::company()) || !build(folder + "/common.db", Schemas::common()))
        return false;
    gCmnConnector = "SQLITE";
    gCmnDBName = "common.db";
    if (!TcData::instance().ConnectDB_Common() || !TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"))
        return false;
    gCO = "01";
    gUserCode = "BENCH";
    gPCName = "BENCH-PC";
    return true;
}

}
