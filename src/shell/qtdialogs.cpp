/*
 * Answers the dialog seam with real windows. The plain calls keep the window on the stack and wait
 * in exec until it is closed; the "Later" calls put it on the heap, show it and return, and its
 * finished signal then frees it. File filters pass through qtFileFilter on their way to the
 * chooser.
 */
#include "qtdialogs.h"
#include "frmcmn001.h"
#include "frmcmn003.h"
#include "frmcmn004.h"
#include "frmcmn008.h"
#include "session/windowfunctions.h"
#include <QFileDialog>
#include <QMessageBox>

namespace {
// Centred on the screen (the access window places itself).
void centre(QWidget *w) { w->move(sfg_SetFormLeft(w, 0), sfg_SetFormTop(w, 0)); }
}

void QtDialogs::showError(const ErrorReport &report)
{
    TfrmCMN001 w;
    w.fill(report);
    centre(&w);
    w.exec();
}

void QtDialogs::showMessage(const QString &message, int timerMs)
{
    TfrmCMN003 w;
    w.fill(message, timerMs);
    centre(&w);
    w.exec();
}

void QtDialogs::showRefusal(const QString &form, const QString &message)
{
    TfrmCMN003 w;
    w.fillRefusal(form, message);
    centre(&w);
    w.exec();
}

bool QtDialogs::askQuestion(const QString &title, const QString &message)
{
    TfrmCMN004 w;
    w.fill(title, message);
    centre(&w);
    w.exec();
    return w.answer();
}

void QtDialogs::askQuestionLater(const QString &title, const QString &message, std::function<void(bool)> answered)
{
    auto *w = new TfrmCMN004;
    w->fill(title, message);
    centre(w);
    w->setWindowModality(Qt::ApplicationModal);
    // deleteLater only queues the deletion, so answer() can still be read on the next line, and it
    // is read before the callback starts. The callback therefore needs nothing from the window.
    QObject::connect(w, &QDialog::finished, w, [w, answered = std::move(answered)] {
        w->deleteLater();
        answered(w->answer());
    });
    w->show();
}

void QtDialogs::showMessageLater(const QString &message)
{
    auto *w = new TfrmCMN003;
    w->fill(message, 0);
    centre(w);
    w->setWindowModality(Qt::ApplicationModal);
    // Nothing else holds this window, so closing it has to free it.
    QObject::connect(w, &QDialog::finished, w, &QObject::deleteLater);
    w->show();
}

void QtDialogs::showAccessDenied(const QString &errorNo, const QString &programName, const QString &routine,
                                 int left)
{
    TfrmCMN008 w;
    w.fill(errorNo, programName, routine, left);
    w.exec();
}

void QtDialogs::showSystemMessage(const QString &caption, const QString &text)
{
    QMessageBox::critical(nullptr, caption, text, QMessageBox::Ok);
}

QString QtDialogs::chooseOpenFile(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, qtFileFilter(filter));
}

QString qtFileFilter(const QString &filter)
{
    if (!filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|');
    QStringList out;
    // Names and patterns come in pairs; a last name without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            // In Qt's own matching "*.*" wants a dot in the name; "*" also shows files without an
            // extension.
            if (p == "*.*")
                p = "*";
        }
        QString name = parts[i].trimmed();
        // "CSV files (*.csv)" already shows its patterns; Qt reads the ones in brackets.
        const qsizetype bracket = name.indexOf('(');
        // "CSV files (*.csv)|*.csv" becomes "CSV files (*.csv)", not the pattern twice. A name
        // that begins with a bracket is kept whole.
        if (bracket > 0)
            name = name.left(bracket).trimmed();
        out << name + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

void QtDialogs::setCursor(const QString &kind) { sfg_SetCursor(kind); }
