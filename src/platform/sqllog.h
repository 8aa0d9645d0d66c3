#pragma once
// The SQL log: every statement the program sends to any of its databases,
// reads and writes, exactly as built (the SQL Server text, before any rewrite
// for the embedded engine), written as a script SQL Server's own tools could
// replay. Password values are masked. With a dry run, batches are logged but
// not executed (reads still run).
#include "platform/sqltext/sqlstatement.h"
#include <QString>
#include <QStringList>

namespace SqlLog {

// Starts appending to a file (empty stops); false when it cannot be opened.
bool open(const QString &path, QString *error = nullptr);
void close();
bool isOpen();

void setDryRun(bool on);
bool dryRun();

// A batch sent in one transaction: a comment naming the database, the
// statements (each ending in " ;") and a line GO.
void batch(const QString &connection, const QString &database, const SqlStatements &statements);
// A transaction control statement around a group of batches (BEGIN
// TRANSACTION, COMMIT TRANSACTION, ROLLBACK TRANSACTION): logged as a batch
// of its own, not counted as a statement sent.
void control(const QString &connection, const QString &database, const QString &statement);
// A read: the same, for one statement.
void read(const QString &connection, const QString &database, const QString &statement);

// Counters since the last reset: batches and statements sent or logged.
qint64 statementsSent();
// Round trips to a database (batches, transaction controls, reads), sent or
// logged: one GO each in the log, whether a log is open or not.
qint64 roundTrips();
void resetCounters();

}
