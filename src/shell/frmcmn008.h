#pragma once
// TfrmCMN008: the access window, shown when the user has no right to a function.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCMN008 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN008(QWidget *parent = nullptr);
    ~TfrmCMN008() override;

    static TfrmCMN008 *openWindow();

    // Fills the values and places the window: centred vertically, and
    // horizontally moved right by xLeft x 10 pixels when xLeft is positive.
    void fill(const QString &errorNo, const QString &programName, const QString &routine, int xLeft);

    QLineEdit *edtErrorNo = nullptr;
    QLineEdit *edtPrgName = nullptr;
    QLineEdit *edtRoutine = nullptr;
    QLabel *lblContact = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void place();
    int m_left = 0;
};
