/*
 * Turns each dialog call into an Entry and returns at once, without waiting for an operator. The
 * show and choose methods fill the fields that apply and pass the entry to record(); questions and
 * file choices take their results from queues the caller fills beforehand.
 */
#include "recordingdialogs.h"

void RecordingDialogs::record(const Entry &e)
{
    // Stored before the echo runs, so an echo function that calls last() sees this entry.
    entries.append(e);
    if (echo)
        echo(e);
}

// The report's version is not kept in the entry.
void RecordingDialogs::showError(const ErrorReport &r)
{
    Entry e;
    e.kind = "error";
    e.errorNo = r.errorNo;
    e.text = r.message;
    e.comment = r.comment;
    e.programName = r.programName;
    e.routine = r.routine;
    e.logMessage = r.logMessage;
    record(e);
}

void RecordingDialogs::showMessage(const QString &message, int timerMs)
{
    Entry e;
    e.kind = "message";
    e.text = message;
    e.number = timerMs;
    record(e);
}

bool RecordingDialogs::askQuestion(const QString &title, const QString &message)
{
    Entry e;
    e.kind = "question";
    e.title = title;
    e.text = message;
    // Each question uses up one queued answer. With answers holding only true and defaultAnswer
    // false, the first question gives true and the second false.
    const bool answer = answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    // For a question the number holds the answer given, 1 for Yes and 0 for No.
    e.number = answer ? 1 : 0;
    record(e);
    return answer;
}

void RecordingDialogs::showAccessDenied(const QString &errorNo, const QString &programName,
                                        const QString &routine, int left)
{
    Entry e;
    e.kind = "access";
    e.errorNo = errorNo;
    e.programName = programName;
    e.routine = routine;
    e.number = left;
    record(e);
}

void RecordingDialogs::showSystemMessage(const QString &caption, const QString &text)
{
    Entry e;
    e.kind = "system";
    e.title = caption;
    e.text = text;
    record(e);
}

QString RecordingDialogs::chooseOpenFile(const QString &caption, const QString &folder,
                                         const QString &filter)
{
    Entry e;
    e.kind = "file";
    e.title = caption;
    e.text = folder;
    e.comment = filter;
    record(e);
    // The entry holds the caption, folder and filter but not the file picked. An empty queue gives
    // an empty name, which callers read as cancelled.
    return files.isEmpty() ? QString() : files.takeFirst();
}

// Returns copies in the order they were recorded.
QList<RecordingDialogs::Entry> RecordingDialogs::ofKind(const QString &kind) const
{
    QList<Entry> out;
    for (const Entry &e : entries)
        if (e.kind == kind)
            out.append(e);
    return out;
}
