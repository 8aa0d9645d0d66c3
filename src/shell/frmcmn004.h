#pragma once
// TfrmCMN004: the yes/no prompt. Y or " Yes" answers yes, N or " No" answers
// no; closing it any other way leaves the answer no.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTextEdit;

class TfrmCMN004 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN004(QWidget *parent = nullptr);
    ~TfrmCMN004() override;

    static TfrmCMN004 *openWindow();

    void fill(const QString &title, const QString &message);
    // False until Yes is pressed.
    bool answer() const { return m_result; }

    QLineEdit *edtTitle = nullptr;
    QTextEdit *memMessage = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answerWith(bool yes);
    bool m_result = false;
};
