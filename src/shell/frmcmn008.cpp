/*
 * Builds a fixed-size modal window with three value boxes, a line of advice in red and a Close
 * button. fill stores the horizontal offset along with the texts, because the window is placed
 * twice: by fill, and again by showEvent. Both go through place, which reads the stored offset.
 */
#include "frmcmn008.h"
#include "dialogparts.h"
#include "session/windowfunctions.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TfrmCMN008 *g_open = nullptr;
}

TfrmCMN008 *TfrmCMN008::openWindow() { return g_open; }

TfrmCMN008::TfrmCMN008(QWidget *parent)
    : QDialog(parent)
{
    g_open = this;
    setObjectName("frmCMN008");
    setWindowTitle("Security Access");
    setModal(true);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(10);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(makeDialogPicture(DialogPicture::Access, this));
    pictureColumn->addStretch(1);
    outer->addLayout(pictureColumn);

    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    auto *form = new QFormLayout;
    edtErrorNo = makeValueBox(this);
    edtErrorNo->setObjectName("edtErrorNo");
    edtPrgName = makeValueBox(this);
    edtPrgName->setObjectName("edtPrgName");
    edtRoutine = makeValueBox(this);
    edtRoutine->setObjectName("edtRoutine");
    form->addRow("Error Number", edtErrorNo);
    form->addRow("Program", edtPrgName);
    form->addRow("Routine", edtRoutine);
    column->addLayout(form);

    lblContact = new QLabel("Contact the System Administrator for Access Rights", this);
    lblContact->setObjectName("lblContact");
    lblContact->setAlignment(Qt::AlignCenter);
    lblContact->setWordWrap(true);
    QFont f = lblContact->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblContact->setFont(f);
    // QLabel paints its text with the WindowText role, so changing that one colour is enough.
    QPalette p = lblContact->palette();
    p.setColor(QPalette::WindowText, QColor(170, 0, 0));
    lblContact->setPalette(p);
    column->addWidget(lblContact, 1);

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

    setFixedSize(527, 298);
    // With the focus on Close, Enter or Space dismisses the window at once.
    btnClose->setFocus();
}

TfrmCMN008::~TfrmCMN008()
{
    // A later window may have taken over the pointer; then it stays as it is.
    if (g_open == this)
        g_open = nullptr;
}

void TfrmCMN008::fill(const QString &errorNo, const QString &programName, const QString &routine, int xLeft)
{
    edtErrorNo->setText(errorNo);
    edtPrgName->setText(programName);
    edtRoutine->setText(routine);
    // Kept in a member because showEvent has no argument that could carry it. It must be set
    // before place runs, or the window would go to the offset of the previous fill.
    m_left = xLeft;
    place();
}

// The vertical offset is fixed at 0; only the horizontal one comes from the caller. Without a call
// to fill it is 0 as well.
void TfrmCMN008::place() { move(sfg_SetFormLeft(this, m_left), sfg_SetFormTop(this, 0)); }

void TfrmCMN008::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known once the window is shown: place it again on outer sizes.
    place();
}
