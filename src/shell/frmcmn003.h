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

    QTextEdit *memMessage = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *Timer1 = nullptr;
};
