#include "overridefields.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QLineEdit>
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
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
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
