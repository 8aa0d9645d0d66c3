#pragma once
// The test classes of a folder share one program: every test file's
// QTEST_MAIN (QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN) registers its class
// under the file's name instead of defining main(), and the program's main
// (testmain.cpp) runs the class named by its first argument:
//     tests_conversion tst_stkdept [Qt Test options]
// Each class still runs in a process of its own. This header is included
// after <QTest> in every test file through the tests' precompiled header.
#include <QTest>

namespace TestRegistry {

using Run = int (*)(int argc, char **argv);

// Registers the class of the test file `file` (its __FILE__); true.
bool add(const char *file, Run run);
// What every class gets before and after its application object is made,
// as the test programs' own main() did: the offscreen platform unless one is
// chosen, and Qt's list of connections made before the data modules (so it
// outlives them).
void beforeApplication();
void afterApplication();

}

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                   \
    namespace {                                                                                               \
    int registeredTestMain_##TestObject(int argc, char *argv[])                                                            \
    {                                                                                                         \
        TestRegistry::beforeApplication();                                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                    \
        __VA_ARGS__                                                                                           \
        TestRegistry::afterApplication();                                                                     \
        TestObject tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }                                                                                                         \
    [[maybe_unused]] const bool registeredTest_##TestObject = TestRegistry::add(__FILE__, registeredTestMain_##TestObject);             \
    }
