/*
 * Builds the modal error dialog and fills it from an ErrorReport. The constructor lays out all
 * widgets once and leaves them empty; fill then sets the texts and picks the tall or short form. A
 * file-level pointer records the most recently constructed window, so other code can reach it
 * through openWindow without being handed it. The Close button ends the dialog through accept.
 */
#include "frmcmn001.h"
#include "dialogparts.h"
#include "session/statuspanelbar.h"
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
TfrmCMN001 *g_open = nullptr;
}

TfrmCMN001 *TfrmCMN001::openWindow() { return g_open; }

// With CustomizeWindowHint only the listed parts of the frame are asked for, here the title, so
// the title bar has no close button of its own.
TfrmCMN001::TfrmCMN001(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Set at the start of construction, so openWindow returns this window even before it is shown
    // or filled.
    g_open = this;
    setObjectName("frmCMN001");
    setWindowTitle("System Error");
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 6);
    body->setSpacing(8);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(makeDialogPicture(DialogPicture::Error, this));
    // The stretch takes up the spare height and keeps the picture at the top.
    pictureColumn->addStretch(1);
    body->addLayout(pictureColumn);

    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    memMessage = makeCentredTextBox(this);
    memMessage->setObjectName("memMessage");
    memMessage->setMinimumHeight(86);
    // The message and the suggestions both have stretch 1 and share the height left over. When the
    // suggestions are hidden, the message gets all of it.
    column->addWidget(memMessage, 1);

    auto *details = new QFrame(this);
    details->setObjectName("pnlDetails");
    details->setFrameShape(QFrame::StyledPanel);
    // The fixed vertical policy keeps this frame at the height its four rows need, so spare height
    // goes to the text boxes.
    details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *form = new QFormLayout(details);
    form->setContentsMargins(8, 6, 8, 6);
    form->setVerticalSpacing(4);
    edtErrorNo = makeValueBox(details);
    edtErrorNo->setObjectName("edtErrorNo");
    edtPrgName = makeValueBox(details);
    edtPrgName->setObjectName("edtPrgName");
    edtRoutine = makeValueBox(details);
    edtRoutine->setObjectName("edtRoutine");
    edtLogMsg = makeValueBox(details);
    edtLogMsg->setObjectName("edtLogMsg");
    form->addRow("Error Number", edtErrorNo);
    form->addRow("Program Name", edtPrgName);
    form->addRow("Routine", edtRoutine);
    form->addRow("Log Message", edtLogMsg);
    column->addWidget(details);

    pnlSuggestions = new QGroupBox("Suggestions / Solutions", this);
    pnlSuggestions->setObjectName("pnlSuggestions");
    auto *suggestions = new QVBoxLayout(pnlSuggestions);
    suggestions->setContentsMargins(6, 4, 6, 6);
    memComment = makeCentredTextBox(pnlSuggestions);
    memComment->setObjectName("memComment");
    suggestions->addWidget(memComment);
    column->addWidget(pnlSuggestions, 1);
    memComment->setMinimumHeight(70);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    // As the default button it also answers the Enter key.
    btnClose->setDefault(true);
    btnClose->setMinimumWidth(90);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);
    body->addLayout(column, 1);
    outer->addLayout(body, 1);

    StatusBar1 = new StatusPanelBar(this);
    StatusBar1->setObjectName("StatusBar1");
    // Order matters: fill rewrites the version panel by its index, 1, counting from 0.
    StatusBar1->addPanel(80, "CMN001");
    StatusBar1->addPanel(150, "Version : ");
    StatusBar1->addPanel(100, "System Error");
    outer->addWidget(StatusBar1);

    setFixedSize(559, FullHeight);
    btnClose->setFocus();
}

TfrmCMN001::~TfrmCMN001()
{
    // The check keeps an older window's destruction from clearing the pointer to a newer one.
    if (g_open == this)
        g_open = nullptr;
}

// Replaces every field, so it may be called again on the same window. Visibility and height are
// set both ways each time, and a report with a comment brings the suggestions back after one
// without.
void TfrmCMN001::fill(const ErrorReport &report)
{
    edtErrorNo->setText(report.errorNo);
    memMessage->setPlainText(dialogBoxText(report.message));
    memComment->setPlainText(dialogBoxText(report.comment));
    edtPrgName->setText(report.programName);
    edtRoutine->setText(report.routine);
    StatusBar1->setPanelText(1, "Version : " + report.version);
    // A log message of nothing but spaces is shown as empty; any other is shown untrimmed.
    edtLogMsg->setText(report.logMessage.trimmed().isEmpty() ? QString() : report.logMessage);

    // A comment of only spaces or line breaks counts as none. This tests the report's own text,
    // because dialogBoxText puts a line break in front and the box itself is never empty.
    const bool hasComment = !report.comment.trimmed().isEmpty();
    pnlSuggestions->setVisible(hasComment);
    // The constructor fixed the size, so the layout cannot shrink the window by itself. Without a
    // comment the height goes from 411 to 320.
    setFixedSize(559, hasComment ? FullHeight : ShortHeight);
}
