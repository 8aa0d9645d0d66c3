#pragma once
// Pieces the four system dialogs share: the picture at their side, the
// read-only centred text boxes and the labelled read-only values.
#include <QString>

class QLabel;
class QLineEdit;
class QTextEdit;
class QWidget;

enum class DialogPicture { Error, Message, Question, Access };

// A label holding the dialog's picture (drawn, about 64 pixels).
QLabel *makeDialogPicture(DialogPicture kind, QWidget *parent);
// A read-only box whose lines are centred; not a tab stop.
QTextEdit *makeCentredTextBox(QWidget *parent);
// A one-line read-only value; not a tab stop.
QLineEdit *makeValueBox(QWidget *parent, bool centred = false);
// The text of a message box: a line break, then the message (so that the
// message starts on the second line).
QString dialogBoxText(const QString &message);
