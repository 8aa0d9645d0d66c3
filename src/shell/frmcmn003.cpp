/*
 * Builds the modal message dialog, which closes through its button or by a timer. The constructor
 * creates the widgets and an idle timer; fill sets the text and may start the countdown.
 * fillRefusal goes through fill and then changes the title, picture and size to those of an error.
 * As in the error window, a file-level pointer records the latest window for openWindow.
 */
#include "frmcmn003.h"
#include "dialogparts.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
TfrmCMN003 *g_open = nullptr;
}

TfrmCMN003 *TfrmCMN003::openWindow() { return g_open; }

TfrmCMN003::TfrmCMN003(QWidget *parent)
    : QDialog(parent)
{
    g_open = this;
    setObjectName("frmCMN003");
    setWindowTitle("System Message");
    setModal(true);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);
    auto *pictureColumn = new QVBoxLayout;
    m_picture = makeDialogPicture(DialogPicture::Message, this);
    pictureColumn->addWidget(m_picture);
    pictureColumn->addStretch(1);
    outer->addLayout(pictureColumn);

    auto *column = new QVBoxLayout;
    memMessage = makeCentredTextBox(this);
    memMessage->setObjectName("memMessage");
    column->addWidget(memMessage, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    btnClose->setMinimumWidth(90);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);
    outer->addLayout(column, 1);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // Running out of time ends the dialog with the same result as pressing Close.
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);

    setFixedSize(500, 169);
    btnClose->setFocus();
}

TfrmCMN003::~TfrmCMN003()
{
    if (g_open == this)
        g_open = nullptr;
}

void TfrmCMN003::fill(const QString &message, int timerMs)
{
    memMessage->setPlainText(dialogBoxText(message));
    // Stops a countdown left from an earlier fill, which could otherwise close the window on the
    // new message.
    Timer1->stop();
    // Zero or less means the window waits for the user. A value of 3000 closes it three seconds
    // after this call, provided events are being processed; the time counts from filling, not from
    // showing.
    if (timerMs > 0) {
        Timer1->setInterval(timerMs);
        Timer1->start();
    }
}

void TfrmCMN003::fillRefusal(const QString &form, const QString &message)
{
    // No timer here, so a refusal stays until it is closed.
    fill(message, 0);
    setWindowTitle(form.isEmpty() ? QStringLiteral("System Error") : "System Error - " + form);
    // The label is made only for its picture and is never put in a layout. QPixmap shares its data
    // between copies, so m_picture keeps the image after the label is deleted, and deleting it at
    // once stops it appearing as a stray child.
    QLabel *error = makeDialogPicture(DialogPicture::Error, this);
    m_picture->setPixmap(error->pixmap());
    delete error;
    setFixedSize(620, 240);
}
