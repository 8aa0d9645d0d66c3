/*
 * Builds the entry fields, button row and status bar of an override window and writes messages
 * into that bar. The widgets are created under the caller's parent and get object names by which
 * they can be found. showOverrideStatus writes to panel 1, so it needs a bar that has both panels
 * added by makeOverrideStatusBar.
 */
#include "overridefields.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <Qt>

QLineEdit *makeOverrideField(QWidget *parent, const QString &objectName, bool masked, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (masked) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));   // "#"
    }
    // textEdited is emitted for the user's edits and not for setText, so the correction below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the position is put back; otherwise a letter
            // typed in the middle of a code would throw the user to its end.
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
    return edit;
}

StatusPanelBar *makeOverrideStatusBar(QWidget *parent, const QString &formCode)
{
    auto *bar = new StatusPanelBar(parent);
    bar->setObjectName("StatusBar1");
    bar->addPanel(70, formCode);
    bar->addPanel(300);
    return bar;
}

void showOverrideStatus(StatusPanelBar *bar, const QString &message)
{
    if (message.isEmpty()) {
        sfg_ResetStatusBar(bar, 1);
        bar->setPanelText(1, QString());
    } else {
        bar->setPanelText(1, message);
        sfg_DisplayBar("Error", message, bar, 1);
    }
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QHBoxLayout *makeOverrideButtons(QWidget *parent, int margin, QPushButton **proceed, QPushButton **cancel)
{
    // The layout has no parent yet, so the caller must add it to a layout of its own; the buttons
    // already belong to parent.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(margin, 8, margin, 8);
    buttons->addStretch(1);
    *proceed = new QPushButton("Proceed", parent);
    (*proceed)->setObjectName("btnProceed");
    *cancel = new QPushButton("Cancel", parent);
    (*cancel)->setObjectName("btnCancel");
    for (QPushButton *b : { *proceed, *cancel }) {
        b->setAutoDefault(true);   // Enter on a focused button presses it
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    return buttons;
}
