#pragma once
// A workstation for login tests on the embedded engine, in a folder: the
// common database (common.db) listing two company databases, the company
// database (company.db) and an empty till database (till.db). Today is
// 2024/03/05 on the "server".
//
// Company database: companies "01" (branches "001" head office "H", "002"
// trading "T", "003" trading without a short name, "004" not trading) and
// "02" (branch "001"; its user group has no rights), "03" (branch "001", no
// accounting periods). Period 9 (March 2024) open and active for 01 and 02.
// Users: DEMO / DEMO (active, group ADM), SLEEPY / SLEEPY (inactive),
// NEWBIE with the default password QWT859, SYSTEM / SYSTEM. Group ADM of
// company 01 holds SYS access 1 "Y". Branch 01/001 shares its stock with
// branch 002.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace LoginFixture {

// A user row of group ADM.
QString userRow(const QString &code, const QString &password, const QString &name, const QString &status = "A",
                const QString &pswdDate = "2024/03/01");

QStringList commonRows();
QStringList companyRows();

// Creates the three files in folder (schemas, the rows above, then the
// extra rows), points the workstation at them and connects the common
// database. The server's date is fixed to 2024/03/05 until tearDown.
void setUp(const QString &folder, const QStringList &extraCommon = {}, const QStringList &extraCompany = {});
// Connects the company database as the login would (for tests that start
// after a login).
void connectCompany();
// Closes the connections and frees the clock.
void tearDown();

// The company database file of the last setUp.
QString companyFile();

}

#ifdef QT_WIDGETS_LIB
#include <QApplication>

// Acts on the next modal window of type T as soon as it is the active modal
// window (a modal loop blocks the test until then).
template <class T>
void whenModal(std::function<void(T *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (T *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start();
}
#endif
