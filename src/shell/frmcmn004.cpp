/*
 * Builds a modal yes/no prompt and turns a click or a key press into one stored answer. Both
 * buttons and the Y and N keys go through answerWith, which stores the answer and then ends the
 * dialog. The constructor puts the window in a file-level pointer and the destructor takes it out
 * again, which is how openWindow finds it.
 */
#include "frmcmn004.h"
#include "dialogparts.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
TfrmCMN004 *g_open = nullptr;
}

TfrmCMN004 *TfrmCMN004::openWindow() { return g_open; }

TfrmCMN004::TfrmCMN004(QWidget *parent)
    : QDialog(parent)
{
    g_open = this;
    setObjectName("frmCMN004");
    setWindowTitle("System Prompt");
    setModal(true);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(makeDialogPicture(DialogPicture::Question, this));
    pictureColumn->addStretch(1);
    outer->addLayout(pictureColumn);

    auto *column = new QVBoxLayout;
    edtTitle = makeValueBox(this, true);
    edtTitle->setObjectName("edtTitle");
    QFont f = edtTitle->font();
    f.setBold(true);
    edtTitle->setFont(f);
    column->addWidget(edtTitle);
    memMessage = makeCentredTextBox(this);
    memMessage->setObjectName("memMessage");
    column->addWidget(memMessage, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnYes = new QPushButton(" Yes", this);
    btnYes->setObjectName("btnYes");
    btnYes->setMinimumWidth(90);
    btnNo = new QPushButton(" No", this);
    btnNo->setObjectName("btnNo");
    btnNo->setMinimumWidth(90);
    connect(btnYes, &QPushButton::clicked, this, [this] { answerWith(true); });
    connect(btnNo, &QPushButton::clicked, this, [this] { answerWith(false); });
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch(1);
    column->addLayout(buttons);
    outer->addLayout(column, 1);

    setFixedSize(542, 222);
}

TfrmCMN004::~TfrmCMN004()
{
    // If a second prompt was built while this one existed, the pointer names that one and must
    // stay; only the window it still names clears it.
    if (g_open == this)
        g_open = nullptr;
}

void TfrmCMN004::fill(const QString &title, const QString &message)
{
    edtTitle->setText(title);
    memMessage->setPlainText(dialogBoxText(message));
}

void TfrmCMN004::answerWith(bool yes)
{
    // Stored before accept or reject, so that a slot run by their signals already reads the final
    // answer.
    m_result = yes;
    if (yes)
        accept();
    else
        reject();
}

void TfrmCMN004::keyPressEvent(QKeyEvent *event)
{
    // Shift is not tested, so y and Y both answer. With Ctrl or Alt held the key goes on to
    // QDialog.
    if (event->key() == Qt::Key_Y && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        answerWith(true);
        return;
    }
    if (event->key() == Qt::Key_N && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        answerWith(false);
        return;
    }
    // Escape ends in reject here without passing through answerWith, so m_result keeps its false.
    QDialog::keyPressEvent(event);
}
