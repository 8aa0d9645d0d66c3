/*
 * Turns Qt's window state changes and close events into the two signals the main window listens
 * to. Activation and deactivation pass through virtual methods, so a derived window can add its
 * own steps.
 */
#include "mdichildform.h"
#include <QCloseEvent>

TMDIChildForm::TMDIChildForm(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &TMDIChildForm::stateChanged);
}

void TMDIChildForm::stateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    // Only a change of the active flag counts; a state change that leaves it as it was calls
    // neither method.
    if (isActive && !wasActive)
        FormActivate();
    else if (!isActive && wasActive)
        FormDeactivate();
}

void TMDIChildForm::FormActivate() { emit mainButtonsRequested(QStringLiteral("NNNNNNNNNN")); }

void TMDIChildForm::FormDeactivate() { emit mainButtonsRequested(QStringLiteral("NNNNNNNNNN")); }

void TMDIChildForm::closeEvent(QCloseEvent *event)
{
    QMdiSubWindow::closeEvent(event);
    // The base class handles the event first, since a refused close must not be announced.
    // m_closing keeps a second accepted close event from emitting the signal again.
    if (!event->isAccepted() || m_closing)
        return;
    m_closing = true;
    emit closing(m_hintText);
}
