// The Department Master window (IQC101) against the convert command on the
// same generated file of N departments: the window offscreen in this
// process, as the operator drives it (the file loaded into the grid, truncate
// chosen, Process), and `iqconvert convert IQC101 FILE --clear truncate` on a
// demo workstation in a process of its own. Both run the same run core; the
// seconds compared are each run's own (the summary's: from the run's start to
// its summary, the grid load and the program's start-up and login left out).
// Next to them, the same run in this process with a display that shows
// nothing, on the window's database: what the window itself costs.
//
//   bench_window [departments=100000] [folder]
//
// Prints "window/command <ratio>"; the result line's yardstick is the
// command's seconds.
#include "benchsupport.h"
#include "benchworkstation.h"
#include "iqfilegen.h"
#include "conversion/conversionwindow.h"
#include "conversion/exportgridmodel.h"
#include "conversion/exportreader.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc101.h"
#include "session/mdichildform.h"
#include "shell/childwindowregistry.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
// "seconds 0.86" of a summary line; -1 when there is none.
double summarySeconds(const QByteArray &line)
{
    const qsizetype at = line.indexOf("seconds ");
    return at < 0 ? -1 : line.mid(at + 8).split(',').value(0).trimmed().toDouble();
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 departments = argc > 1 ? QString(argv[1]).toLongLong() : 100000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();
    const QString file = folder + "/DEPTMNTS.TXT";
    if (IqFileGen::writeDepartments(file, departments) < 0)
        return 1;

    // The command, on a demo workstation of its own.
    const QString program = QStringLiteral(IQC_PROGRAM);
    const QString demo = Bench::makeDemo(program, folder);
    if (demo.isEmpty())
        return 1;
    const Bench::ChildRun command = Bench::runChild(
        program,
        { "convert", "IQC101", file, "--clear", "truncate", "--settings", demo + "/workstation.cnf", "--home",
          folder + "/home", "--user", "DEMO" },
        { "IQCONVERT_PASSWORD=DEMO" }, folder + "/convert.out", folder + "/convert.err");
    const QByteArray commandLine = Bench::readFile(folder + "/convert.out").trimmed().split('\n').last();
    const double commandSeconds = summarySeconds(commandLine);
    std::printf("command   %.2f s run, %.2f s process, exit %d: %s\n", commandSeconds, command.seconds, command.exit,
                commandLine.constData());
    if (command.exit != 0 || commandSeconds <= 0) {
        std::fprintf(stderr, "%s\n", Bench::readFile(folder + "/convert.err").constData());
        return 1;
    }

    // The window, on a company database in its own folder.
    const QString own = folder + "/window";
    QDir().mkpath(own);
    RecordingDialogs dialogs;   // answers Yes to "Import Department Master?"
    if (!Bench::openCompany(own, dialogs))
        return 1;
    const FormSpec *form = findForm("IQC101");
    std::unique_ptr<TMDIChildForm> child(formWindowFactory(*form)());
    auto *w = qobject_cast<TConversionWindow *>(child.get());
    if (!w)
        return 1;
    w->resize(1024, 768);
    w->show();
    QApplication::processEvents();
    w->findChild<QLineEdit *>("edCSVFile")->setText(file);
    QElapsedTimer clock;
    clock.start();
    w->btnLoadCSVClick();
    const double loadSeconds = clock.nsecsElapsed() / 1e9;
    if (w->gridModel()->recordCount() != departments) {
        std::fprintf(stderr, "the window loaded %d of %lld departments\n", w->gridModel()->recordCount(), departments);
        return 1;
    }
    w->findChild<QRadioButton *>("rbTruncate")->setChecked(true);
    clock.start();
    w->dxProcessClick();
    const double processSeconds = clock.nsecsElapsed() / 1e9;
    const RunSummary window = w->lastSummary();
    std::printf("window    %.2f s run, %.2f s Process, %.2f s load: %s\n", window.seconds, processSeconds, loadSeconds,
                qPrintable(window.line()));
    if (!window.completed() || window.rowsWritten != departments)
        return 1;

    // The same run without a window, on the window's database.
    ExportTable grid;
    if (!ExportReader().read(file, grid).ok())
        return 1;
    STKDeptImport member;
    const RunSummary headless = Bench::convert(member, grid, ClearOption::Truncate);
    std::printf("no window %.2f s run: %s\n", headless.seconds, qPrintable(headless.line()));
    const qint64 peak = Bench::peakKiB();
    child.reset();
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();

    // The window's load reads the file the command's run reads in its own seconds.
    std::printf("window load and run/command %.2f\n", (loadSeconds + window.seconds) / commandSeconds);
    std::printf("window/command %.2f\n", window.seconds / commandSeconds);
    std::printf("window/no window %.2f\n", headless.seconds > 0 ? window.seconds / headless.seconds : 0.0);
    Bench::report("window Process IQC101 (yardstick: command)", window.rowsWritten, window.seconds, commandSeconds,
                  peak);
    return 0;
}
