// The migration's journal, LOGS/MigrationJournal.txt: the steps a migration
// completed, the record a step stopped at, and where a step that clears
// nothing began (to resume it when it was killed).
#include "migrationparts.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MigrationParts {

// A hash of the fields of the records before `before`, as the step reads them.
QString recordsHash(const MigrationStep &step, RunContext &context, qint64 before)
{
    StepInput input;
    if (!openStepInput(step, context, &input) || !input.rows->open())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (const Row *row = input.rows->next()) {
        if (row->number >= before)
            break;
        for (int i = 0; i < row->fieldCount(); ++i) {
            hash.addData(row->field(i).toUtf8());
            hash.addData("|");
        }
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex());
}

// ---- The migration's journal: the steps a migration completed.

QString journalPath(const RunContext &context)
{
    return context.logPath.isEmpty() ? QString() : context.logPath + "MigrationJournal.txt";
}

void journalWrite(const RunContext &context, const QString &key, const QString &event, const QString &form,
                  const QString &hash)
{
    const QString path = journalPath(context);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write((now() + '\t' + key + '\t' + event + '\t' + form + '\t' + hash + '\n').toUtf8());
}

// form -> the hash of the input it completed, since the migration last began
// afresh; and the steps that stopped since. A step begun and never ended
// (its process was killed) keeps its "begun" text in `begun`.
QMap<QString, QString> journalDone(const RunContext &context, const QString &key,
                                   QMap<QString, StoppedStep> *stopped, QMap<QString, QString> *begun)
{
    QMap<QString, QString> done;
    QFile f(journalPath(context));
    if (!f.open(QIODevice::ReadOnly))
        return done;
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split('\t');
        if (p.size() < 4 || p[1] != key)
            continue;
        if (p[2] == "again") {
            done.clear();
            if (stopped)
                stopped->clear();
            if (begun)
                begun->clear();
        } else if (p[2] == "done") {
            done.insert(p[3], p.value(4));
            if (stopped)
                stopped->remove(p[3]);
            if (begun)
                begun->remove(p[3]);
        } else if (p[2] == "stopped") {
            if (stopped)
                (*stopped)[p[3]] = StoppedStep{ p.value(4).section(' ', 0, 0).toLongLong(), p.value(4).section(' ', 1) };
            if (begun)
                begun->remove(p[3]);
        } else if (p[2] == "begun") {
            if (begun)
                (*begun)[p[3]] = p.value(4);
            if (stopped)
                stopped->remove(p[3]);   // it ran again since it stopped
        } else if (p[2] == "ended" && begun) {
            begun->remove(p[3]);
        }
    }
    return done;
}

}
