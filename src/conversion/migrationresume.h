#pragma once
// A step that clears nothing and was killed while it ran: where it got to.
//
// When such a step starts, the migration journal gets a "begun" line with
// the record it starts at, the hash of its file and the rows each table it
// writes holds. A run commits whole records, in the file's order, so the
// rows its tables have gained since are the rows of its first records: the
// record it reached is the first whose rows are not among them, found by
// building the records' statements again (nothing is sent).
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class DbConnection;
struct MigrationStep;
struct RunContext;

// The start of a step the journal saw begin and never end.
struct BegunStep
{
    qint64 from = 1;                 // the record it started at
    QString hash;                    // its input's hash
    QMap<QString, qint64> rows;      // table -> rows when it started
};

// Rows per table, and the same as one word of the journal ("T1=3;T2=5").
QMap<QString, qint64> tableRows(DbConnection *db, const QStringList &tables);
QString rowsWord(const QMap<QString, qint64> &rows);

// The journal's "begun" text of a step: "<from> <hash> <rows word>".
QString begunText(qint64 from, const QString &hash, const QMap<QString, qint64> &rows);
std::optional<BegunStep> parseBegun(const QString &text);

// The record the killed run reached: the first whose rows are not among
// `added` (rows each table gained since the step began at record `from`).
// 0 when the rows added are not those of whole records (another writer, or
// a changed input).
qint64 recordReached(const MigrationStep &step, RunContext &context, qint64 from, const QMap<QString, qint64> &added);
