#pragma once
// The base of every child window of the main window. A child has no owner and
// is freed when it closes. It does not know the main window: on activation
// and deactivation it asks for the main toolbar's button set "NNNNNNNNNN",
// and when its close has been accepted it says so with its identifier (the
// "hint text" the dispatcher gives it); the main window listens to both.
#include <QMdiSubWindow>

class TMDIChildForm : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TMDIChildForm(QWidget *parent = nullptr);

    // The form code it was opened for ("IQC100").
    QString formCode() const { return m_formCode; }
    void setFormCode(const QString &code) { m_formCode = code; }
    // The identifier: gFormCount when it was opened, in decimal.
    QString hintText() const { return m_hintText; }
    void setHintText(const QString &text) { m_hintText = text; }
    // True once a close has been accepted (the window is about to be freed).
    bool isClosing() const { return m_closing; }

signals:
    // The main toolbar's button set this window wants ("NNNNNNNNNN").
    void mainButtonsRequested(const QString &buttonSet);
    // The close has been accepted; the window is freed next.
    void closing(const QString &hintText);

protected:
    // Both ask for "NNNNNNNNNN"; a window that overrides them calls the base.
    virtual void FormActivate();
    virtual void FormDeactivate();
    // A window that overrides this calls the base last.
    void closeEvent(QCloseEvent *event) override;

private:
    void stateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    QString m_formCode;
    QString m_hintText;
    bool m_closing = false;
};
