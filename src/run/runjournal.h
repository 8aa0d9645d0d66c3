#pragma once
// The run journal: a line when a run starts, a line now and then with the
// rows it has written, and a line when it ends, in LOGS/RunJournal.txt of
// the program folder. A run that was killed (or lost its machine) has a
// start and no end: the next start of that form, in the window or on the
// command line, says so, with how far it got.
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

class RunJournal
{
public:
    // The journal of the program folder (empty when no folder is set).
    static QString path();

    // A run starts: nothing is written when there is no program folder.
    void begin(const QString &form, const QString &file, const QString &clearing);
    // Rows written (committed) so far; written at most once a second.
    void progress(qint64 rowsWritten);
    // The run ended (any outcome), with the rows written.
    void end(const QString &outcome, qint64 rowsWritten);
    bool begun() const { return !m_id.isEmpty(); }

    // The last run of a form when it started and never ended (and its
    // process is gone); nothing otherwise.
    static std::optional<UnfinishedRun> unfinished(const QString &form, const QString &journal = path());
    static QString unfinishedMessage(const UnfinishedRun &run);

private:
    void write(const QString &event, qint64 rows, const QString &extra = QString());

    QString m_path;
    QString m_id;
    QString m_form;
    qint64 m_lastRows = -1;
    QDateTime m_lastWrite;
};

// Shows the message of the form's unfinished last run, when there is one;
// true when it was shown. Called when a form's window opens and when the
// command line starts a form.
bool scv_WarnUnfinishedRun(const QString &form);
