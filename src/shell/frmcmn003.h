#pragma once
// TfrmCMN003: the message window. A message and a Close button; with a
// display time it closes by itself after that many milliseconds.
#include <QDialog>

class QPushButton;
class QTextEdit;
class QTimer;

class TfrmCMN003 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN003(QWidget *parent = nullptr);
    ~TfrmCMN003() override;

    static TfrmCMN003 *openWindow();

    // The message; a timer above 0 closes the window once it has run out.
    void fill(const QString &message, int timerMs);
    // A refusal or a stop: the same window as an error, with the error
    // picture, the caption "System Error - " and the form, and room for a
    // long text (the paths in it are read and selected in full).
    void fillRefusal(const QString &form, const QString &message);

    QTextEdit *memMessage = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *Timer1 = nullptr;

private:
    class QLabel *m_picture = nullptr;
};
