#pragma once
// What the files of a migration share among themselves (the plan, the
// journal, the learning of what a step writes, the check, the
// reconciliation and the run): not for use outside them.
#include "migration.h"
#include "formcatalogue.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class DbConnection;

namespace MigrationParts {

// The control totals of a table: its rows and the sums of its control
// columns, grouped where a column tells its kinds apart, by sign where the
// sign means something (debits and credits, balances owed and in credit).
struct ControlSum
{
    const char *label;
    QStringList columns;   // added together
};
struct TableControls
{
    const char *table;
    const char *groupBy;   // "" for none
    QList<ControlSum> sums;
    bool bySign;
};
const QList<TableControls> &tableControls();
const TableControls *controlsOf(const QString &table);
// " TxTp=IN" for a table grouped by TxTp; "" for one not grouped.
QString groupSuffix(const TableControls *c, const QString &group);

inline DbConnection *targetOf(const MigrationStep &step, const RunContext &context)
{
    return step.form->command == QLatin1String("load") ? context.staging : context.company;
}

inline QString now() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss"); }

// ---- The migration's journal (LOGS/MigrationJournal.txt): the steps a
// migration completed, and those that stopped after writing their first
// records.
void journalWrite(const RunContext &context, const QString &key, const QString &event, const QString &form,
                  const QString &hash);

// A step that stopped after writing its first records (and clears nothing):
// the record it stopped at and a hash of those before it.
struct StoppedStep
{
    qint64 at = 0;
    QString hash;
};

// form -> the hash of the input it completed, since the migration last began
// afresh; and the steps that stopped since, and those begun and never ended.
QMap<QString, QString> journalDone(const RunContext &context, const QString &key,
                                   QMap<QString, StoppedStep> *stopped = nullptr,
                                   QMap<QString, QString> *begun = nullptr);

// A hash of the fields of the records before `before`, as the step reads them.
QString recordsHash(const MigrationStep &step, RunContext &context, qint64 before);

}
