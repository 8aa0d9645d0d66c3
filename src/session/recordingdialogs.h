#pragma once
// A dialog seam that shows nothing: it keeps every text, answers questions
// from a queue (default answer when empty) and picks files from a queue.
// Tests install it; the command line installs it with an echo to stderr.
#include "session/dialogseam.h"
#include <QList>
#include <QStringList>
#include <functional>

class RecordingDialogs : public DialogSeam
{
public:
    struct Entry
    {
        QString kind;   // "error", "message", "question", "access", "system", "file"
        QString errorNo;
        QString title;
        QString text;
        QString comment;
        QString programName;
        QString routine;
        QString logMessage;
        int number = 0;   // timer of a message, left shift of an access window
    };

    void showError(const ErrorReport &report) override;
    void showMessage(const QString &message, int timerMs) override;
    bool askQuestion(const QString &title, const QString &message) override;
    void showAccessDenied(const QString &errorNo, const QString &programName,
                          const QString &routine, int left) override;
    void showSystemMessage(const QString &caption, const QString &text) override;
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override;

    QList<Entry> entries;
    QList<bool> answers;          // next answers to questions
    bool defaultAnswer = false;   // when the queue is empty
    QStringList files;            // next files to choose
    std::function<void(const Entry &)> echo;   // called for every entry

    void clear() { entries.clear(); }
    // Entries of one kind.
    QList<Entry> ofKind(const QString &kind) const;
    // The last entry; an empty one when there is none.
    Entry last() const { return entries.isEmpty() ? Entry{} : entries.last(); }

private:
    void record(const Entry &e);
};
