#pragma once
// What the conversion tests share: where their input files are, SQL quoting
// for the statements they check, and displays that keep what a run reports.
#include "run/rundisplay.h"
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// A file of this folder's data folder.
inline QString fixture(const QString &name) { return QString(IQC_TEST_DATA) + "/" + name; }

// A text as a quoted SQL literal.
inline QString q(const QString &v) { return "'" + QString(v).replace("'", "''") + "'"; }

// A copy of the '|'-separated export file `file` in `dir` with field `at`
// (0-based) of line `line` (1-based) replaced by `value`.
inline QString withField(const QString &file, const QString &dir, int line, int at, const QString &value)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = in.readAll().split('\n');
    QList<QByteArray> fields = lines[line - 1].split('|');
    fields[at] = value.toUtf8();
    lines[line - 1] = fields.join('|');
    const QString path = dir + "/changed.txt";
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(lines.join('\n'));
    return path;
}

// The INSERT statements of an SQL log, as their count and a digest of their
// text ("<count> <sha1>"): the same text gives the same digest, so a test
// can hold a form's rendered statements without holding their bytes. The
// workstation's time of day (hh:mm:ss) that a row carries differs from run
// to run: a quoted time of the seconds from `from` to now is digested as
// '<time>'. Nothing when the log cannot be read.
inline QString insertDigest(const QString &log, const QTime &from = QTime())
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QList<QByteArray> times;
    if (from.isValid())
        for (QTime t = from; t <= QTime::currentTime() && times.size() < 600; t = t.addSecs(1))
            times << "'" + t.toString("hh:mm:ss").toLatin1() + "'";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int count = 0;
    for (QByteArray line : f.readAll().split('\n'))
        if (line.startsWith("INSERT INTO ")) {
            for (const QByteArray &t : times)
                line.replace(t, "'<time>'");
            hash.addData(line);
            ++count;
        }
    return QString::number(count) + ' ' + QString::fromLatin1(hash.result().toHex());
}

// Keeps the last progress a run reported.
struct LastProgress : RunDisplay
{
    qint64 done = -1, total = -1;
    void rowsDone(qint64 d, qint64 t) override
    {
        done = d;
        total = t;
    }
};

// Keeps a run's messages and row counter texts instead of showing them.
struct QuietRun : RunDisplay
{
    QStringList messages;
    QStringList counters;
    void showMessage(const QString &kind, const QString &text) override { messages << kind + ": " + text; }
    void setRowCounter(const QString &text) override { counters << text; }
};
