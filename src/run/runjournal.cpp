/*
 * Appends one tab-separated line for each event of a run to a text journal, and reads those lines
 * back to answer two questions: did a form's last run stop without ending, and has an input
 * already gone into a database. A run's lines share the id made in begin(), which therefore comes
 * before progress(), imported() and end(). Both questions replay RunJournal.old and then the
 * current journal, so that events are met in the order they were written. Inputs are recognised by
 * size and hash, computed here from their bytes.
 */
#include "runjournal.h"
#include "filelines.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostInfo>
#include <signal.h>

namespace {
// A journal grown past this is moved aside (RunJournal.old) when a run starts.
constexpr qint64 kMaxJournal = 4 * 1024 * 1024;

QString hostName()
{
    static const QString name = QHostInfo::localHostName();
    return name;
}

// Fields are separated by tabs; a tab or line break in a file name would
// break a line, so they become blanks.
QString flat(QString text)
{
    for (QChar &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

QString now() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss"); }

// True when the id names a process of this machine that is still running.
bool stillRunning(const QString &id)
{
    const QStringList parts = id.split(':');
    // The id is host:pid:milliseconds, as begin() builds it. A pid means something only on its own
    // machine, so an id from another host counts as not running.
    if (parts.size() < 3 || parts[0] != hostName())
        return false;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return false;   // ours ended without its end line: it is not running now
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // exists but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Replays one file into open: a start adds the run, rows lines overwrite its count, and an end
// removes it. Start, rows 40, rows 90 and no end leaves the run open with 90. lastId stays set
// after an end, so the caller can tell that the form's latest run finished. Both results carry
// over from one file to the next.
void readJournal(const QString &path, const QString &form, QHash<QString, UnfinishedRun> &open, QString &lastId)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split('\t');
        // time, id, event, form, rows, clearing, file
        if (p.size() < 5 || p[3] != form)
            continue;
        const QString &id = p[1];
        if (p[2] == "start") {
            UnfinishedRun run;
            run.form = form;
            run.started = p[0];
            run.clearing = p.value(5);
            run.file = p.value(6);
            open.insert(id, run);
            lastId = id;
        } else if (p[2] == "rows") {
            auto it = open.find(id);
            if (it != open.end())
                it->rowsWritten = p[4].toLongLong();
        } else if (p[2] == "end") {
            open.remove(id);
        }
    }
}
}

// Reads in pieces of 1 MiB, so a large input is never held whole in memory. An input that cannot
// be opened or read to its end yields a print with only the name filled in.
InputPrint InputPrint::ofFile(const QString &path)
{
    InputPrint print;
    QFile f(path);
    print.name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return print;
    InputHasher hasher;
    while (true) {
        const QByteArray piece = InputReads::read(f, 1 << 20);
        // An empty piece comes at the end of the file and also on a read error; a hash of half a
        // file must not pass for the whole.
        if (piece.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                return print;
            break;
        }
        hasher.add(piece);
    }
    return hasher.print(path);
}

// The path gives only the name here; size and hash come from the bytes added so far.
InputPrint InputHasher::print(const QString &path) const
{
    InputPrint print;
    print.name = QFileInfo(path).fileName();
    print.size = m_size;
    print.hash = QString::fromLatin1(m_hash.resultView().toByteArray().toHex());
    return print;
}

QString RunJournal::path() { return pathIn(gLogPath); }

QString RunJournal::pathIn(const QString &logFolder)
{
    // The name is joined on directly, so the folder must end with its separator. No folder gives
    // an empty path, which turns journalling off.
    return logFolder.isEmpty() ? QString() : logFolder + "RunJournal.txt";
}

// Opens and closes the file for every line, so what was written before a killed run stays
// readable. The extra text goes in as it stands, and its tabs make further fields.
void RunJournal::write(const QString &event, qint64 rows, const QString &extra)
{
    if (m_path.isEmpty())
        return;
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;   // a journal that cannot be written does not stop a run
    f.write((now() + '\t' + m_id + '\t' + event + '\t' + m_form + '\t' + QString::number(rows)
             + (extra.isEmpty() ? QString() : '\t' + extra) + '\n')
                .toUtf8());
    f.flush();
}

void RunJournal::begin(const QString &form, const QString &file, const QString &clearing, const QString &journal)
{
    m_path = journal;
    if (m_path.isEmpty())
        return;
    // Done before the start line, so that this run's own lines all go into the new file.
    if (QFileInfo(m_path).size() > kMaxJournal) {
        const QString old = m_path.chopped(QStringLiteral("txt").size()) + "old";
        // QFile::rename does not overwrite, so the previous old file has to go first.
        QFile::remove(old);
        QFile::rename(m_path, old);
    }
    m_form = flat(form);
    m_clearing = flat(clearing);
    m_id = hostName() + ':' + QString::number(QCoreApplication::applicationPid()) + ':'
        + QString::number(QDateTime::currentMSecsSinceEpoch());
    write("start", 0, flat(clearing) + '\t' + flat(file));
    m_lastRows = 0;
    m_lastWrite = QDateTime::currentDateTimeUtc();
}

void RunJournal::progress(qint64 rowsWritten)
{
    if (!begun() || rowsWritten == m_lastRows)
        return;
    // At most one line a second, and none while the count stands still. The journal may thus lag
    // behind the rows really written.
    const QDateTime t = QDateTime::currentDateTimeUtc();
    if (m_lastWrite.msecsTo(t) < 1000)
        return;
    m_lastWrite = t;
    m_lastRows = rowsWritten;
    write("rows", rowsWritten);
}

// Must come before end(), which clears the id this line carries. An empty company still keeps its
// place between two tabs, so the later fields do not shift.
void RunJournal::imported(const QString &database, const QString &databaseName, const QString &company,
                          const InputPrint &input, qint64 rowsWritten)
{
    if (!begun() || !input.known())
        return;
    // time, id, imported, form, rows, clearing, database, its name, company, input, size, hash
    write("imported", rowsWritten,
          m_clearing + '\t' + flat(database) + '\t' + flat(databaseName) + '\t' + flat(company) + '\t'
              + flat(input.name) + '\t' + QString::number(input.size) + '\t' + input.hash);
}

std::optional<PastImport> RunJournal::lastImport(const QString &form, const QString &database, const QString &company,
                                                 const InputPrint &input, const QString &journal)
{
    if (journal.isEmpty() || !input.known())
        return std::nullopt;
    struct Import
    {
        QString company, hash;
        qint64 size;
        PastImport past;
    };
    // Replaying 50 rows with no clearing, then 30 with truncate, leaves only the 30: the list is
    // emptied before the run adds itself.
    QList<Import> imports;   // in the order they ran, those not cleared since
    const auto read = [&](const QString &file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return;
        while (!f.atEnd()) {
            const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split('\t');
            // A complete line has twelve fields, the hash last at index 11; a shorter one is
            // passed over.
            if (p.size() < 12 || p[2] != "imported" || p[3] != form || p[6] != database)
                continue;
            // A clearing run took away what runs before it wrote; its clearing
            // commits with its first rows, so a run that wrote none cleared nothing.
            const qint64 rows = p[4].toLongLong();
            if (rows > 0 && p[5] == "truncate")
                imports.clear();
            else if (rows > 0 && p[5] == "delete")
                imports.removeIf([&](const Import &i) { return i.company == p[8]; });
            if (rows > 0)
                imports << Import{ p[8], p[11], p[10].toLongLong(), PastImport{ p[0], p[9], p[7], rows } };
        }
    };
    read(QFileInfo(journal).path() + "/RunJournal.old");
    read(journal);
    // Searched from the newest back. The name is not compared, so a renamed copy of the same bytes
    // still matches.
    for (auto it = imports.crbegin(); it != imports.crend(); ++it)
        if (it->company == company && it->hash == input.hash && it->size == input.size)
            return it->past;
    return std::nullopt;
}

void RunJournal::end(const QString &outcome, qint64 rowsWritten)
{
    if (!begun())
        return;
    // Written before the id is cleared, since the line needs it to close its start.
    write("end", rowsWritten, outcome);
    m_id.clear();
}

std::optional<UnfinishedRun> RunJournal::unfinished(const QString &form, const QString &journal)
{
    if (journal.isEmpty())
        return std::nullopt;
    QHash<QString, UnfinishedRun> open;
    QString lastId;
    const QFileInfo info(journal);
    readJournal(info.path() + "/RunJournal.old", form, open, lastId);
    readJournal(journal, form, open, lastId);
    // Only the form's last run counts: a later run that finished repaired
    // (or knowingly left) what an earlier one did.
    if (lastId.isEmpty() || !open.contains(lastId) || stillRunning(lastId))
        return std::nullopt;
    return open.value(lastId);
}

// Says "at least" because the count comes from the last rows line, which can be older than the
// stop.
QString RunJournal::unfinishedMessage(const UnfinishedRun &run)
{
    return "The last run of " + run.form + " did not finish: it started " + run.started
        + (run.file.isEmpty() ? QString() : " on " + run.file) + " (clearing " + run.clearing + ") and had written at least "
        + QString::number(run.rowsWritten) + (run.rowsWritten == 1 ? " row" : " rows")
        + " when it stopped.\nRun it again with clearing (delete or truncate) to repair it; a run without "
          "clearing writes those rows a second time.";
}

bool scv_WarnUnfinishedRun(const QString &form)
{
    const std::optional<UnfinishedRun> run = RunJournal::unfinished(form);
    if (!run)
        return false;
    sfg_MessageDlg(RunJournal::unfinishedMessage(*run), 0);
    return true;
}
