#pragma once
// TfrmCMN001: the error window. Message at the top, the error number, program,
// routine and log message below it, the suggestions under those (left out,
// with a shorter window, when there are none), and a Close button.
#include "session/dialogseam.h"
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class StatusPanelBar;

class TfrmCMN001 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN001(QWidget *parent = nullptr);
    ~TfrmCMN001() override;

    // The error window on screen, if any.
    static TfrmCMN001 *openWindow();

    // Fills the window from a report; a blank comment gives the short form.
    void fill(const ErrorReport &report);

    static constexpr int FullHeight = 411;
    static constexpr int ShortHeight = 320;

    QTextEdit *memMessage = nullptr;
    QLineEdit *edtErrorNo = nullptr;
    QLineEdit *edtPrgName = nullptr;
    QLineEdit *edtRoutine = nullptr;
    QLineEdit *edtLogMsg = nullptr;
    QGroupBox *pnlSuggestions = nullptr;
    QTextEdit *memComment = nullptr;
    QPushButton *btnClose = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;
};
