#pragma once
// The run journal: a line when a run starts, a line now and then with the
// rows it has written, and a line when it ends, in LOGS/RunJournal.txt of
// the program folder. A run that was killed (or lost its machine) has a
// start and no end: the next start of that form, in the window or on the
// command line, says so, with how far it got.
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <optional>

struct UnfinishedRun
{
    QString form;
    QString started;       // "yyyy/MM/dd HH:mm:ss"
    QString file;          // the input, when known
    QString clearing;      // "none", "delete", "truncate"
    qint64 rowsWritten = 0;
};

// What a run read, to tell the same input again: a file (its name, its
// size in bytes and a hash of its bytes) or the staging rows of a staged
// conversion (what they are, how many, a hash of their keys).
struct InputPrint
{
    QString name;       // "DEBTTRAN.TXT", "IQStocTran"
    qint64 size = -1;   // bytes of a file, rows of staging tables
    QString hash;       // hex; empty when the input could not be read
    bool known() const { return !hash.isEmpty(); }

    // The print of a file (read once through, piece by piece); not known
    // when it cannot be read. A reader that goes through the file anyway
    // takes the print on its way (InputHasher) instead.
    static InputPrint ofFile(const QString &path);
};

// The print of a file taken while it is read for another purpose: every
// byte of the file, from the first (a byte-order mark included), given in
// order.
class InputHasher
{
public:
    void add(QByteArrayView bytes)
    {
        m_hash.addData(bytes);
        m_size += bytes.size();
    }
    // The print of the bytes given, under the file's name.
    InputPrint print(const QString &path) const;

private:
    QCryptographicHash m_hash{ QCryptographicHash::Sha1 };
    qint64 m_size = 0;
};

// A run that imported an input before.
struct PastImport
{
    QString when;           // "yyyy/MM/dd HH:mm:ss", when it ended
    QString name;           // the input's name then
    QString databaseName;   // the database as the run named it
    qint64 rowsWritten = 0;
};

class RunJournal
{
public:
    // The journal of the program folder (empty when no folder is set).
    static QString path();
    // The journal in a logs folder (ending in a separator; empty: none).
    static QString pathIn(const QString &logFolder);

    // A run starts: nothing is written when there is no journal.
    void begin(const QString &form, const QString &file, const QString &clearing, const QString &journal = path());
    // Rows written (committed) so far; written at most once a second.
    void progress(qint64 rowsWritten);
    // What the run read and where it wrote, told before its end: the
    // database's identity (RunLock::identityOf) and name, the company.
    void imported(const QString &database, const QString &databaseName, const QString &company,
                  const InputPrint &input, qint64 rowsWritten);
    // The run ended (any outcome), with the rows written.
    void end(const QString &outcome, qint64 rowsWritten);
    bool begun() const { return !m_id.isEmpty(); }

    // The last run of a form when it started and never ended (and its
    // process is gone); nothing otherwise.
    static std::optional<UnfinishedRun> unfinished(const QString &form, const QString &journal = path());
    static QString unfinishedMessage(const UnfinishedRun &run);

    // The last run of the form that wrote rows from this input (the same
    // size and hash) into this database, for the company, and whose rows no
    // later run of the form has cleared (a truncation clears every
    // company's, a delete the company's own); nothing otherwise.
    static std::optional<PastImport> lastImport(const QString &form, const QString &database, const QString &company,
                                                const InputPrint &input, const QString &journal = path());

private:
    void write(const QString &event, qint64 rows, const QString &extra = QString());

    QString m_path;
    QString m_id;
    QString m_form;
    QString m_clearing;
    qint64 m_lastRows = -1;
    QDateTime m_lastWrite;
};

// Shows the message of the form's unfinished last run, when there is one;
// true when it was shown. Called when a form's window opens and when the
// command line starts a form.
bool scv_WarnUnfinishedRun(const QString &form);
