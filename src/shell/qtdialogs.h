#pragma once
// The dialog seam of the desktop program: each call shows its window modally
// and frees it afterwards. The "later" calls show theirs modal to the
// program's windows but return at once: the caller's loop goes on.
#include "session/dialogseam.h"

class QtDialogs : public DialogSeam
{
public:
    void showError(const ErrorReport &report) override;
    void showMessage(const QString &message, int timerMs) override;
    void showRefusal(const QString &form, const QString &message) override;
    bool askQuestion(const QString &title, const QString &message) override;
    void askQuestionLater(const QString &title, const QString &message, std::function<void(bool)> answered) override;
    void showMessageLater(const QString &message) override;
    void showAccessDenied(const QString &errorNo, const QString &programName, const QString &routine,
                          int left) override;
    void showSystemMessage(const QString &caption, const QString &text) override;
    QString chooseOpenFile(const QString &caption, const QString &folder, const QString &filter) override;
    void setCursor(const QString &kind) override;
};

// A file filter as the file chooser takes it: "Text files|*.txt;*.csv|All|*.*"
// becomes "Text files (*.txt *.csv);;All (*)"; a filter without "|" is kept.
QString qtFileFilter(const QString &filter);
