// The main() of every test program: runs one registered test class by name,
// or, without a name, each of them in a process of its own.
#include "testregistry.h"
#include "testsupport.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <cstdio>

namespace {

struct Registered
{
    QByteArray programName;   // the name a class's program had of its own: <folder>_<file>
    TestRegistry::Run run = nullptr;
};

QMap<QByteArray, Registered> &registry()
{
    static QMap<QByteArray, Registered> tests;
    return tests;
}

QByteArray g_programName;

}

bool TestRegistry::add(const char *file, Run run)
{
    const QFileInfo source(QString::fromLocal8Bit(file));
    const QByteArray name = source.completeBaseName().toLocal8Bit();
    const QByteArray folder = source.dir().dirName().toLocal8Bit();
    registry().insert(name, { folder + '_' + name, run });
    return true;
}

void TestRegistry::beforeApplication() { useOffscreenPlatform(); }

void TestRegistry::afterApplication()
{
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(g_programName));
    QSqlDatabase::connectionNames();
}

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        // Every class in turn, each in a process of its own; the options go to each.
        QStringList options;
        for (int i = 1; i < argc; ++i)
            options << QString::fromLocal8Bit(argv[i]);
        int failed = 0;
        for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
            const int code = QProcess::execute(QString::fromLocal8Bit(argv[0]),
                                               QStringList { QString::fromLocal8Bit(it.key()) } + options);
            if (code != 0) {
                std::fprintf(stderr, "%s: FAILED (%d)\n", it.key().constData(), code);
                ++failed;
            }
        }
        return failed == 0 ? 0 : 1;
    }
    const auto test = registry().constFind(argv[1]);
    if (test == registry().cend()) {
        std::fprintf(stderr, "No test class %s here; the classes are:\n", argv[1]);
        for (auto it = registry().cbegin(); it != registry().cend(); ++it)
            std::fprintf(stderr, "  %s\n", it.key().constData());
        return 2;
    }
    g_programName = test->programName;
    // The class sees the arguments after its name, as if its own program.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    argv[--argc] = nullptr;
    return test->run(argc, argv);
}
