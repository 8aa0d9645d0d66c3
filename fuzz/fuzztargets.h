#pragma once
// The fuzz targets: each takes any bytes and feeds them to one reader of
// outside input. The fuzzers (fuzz/run.sh) call them with generated inputs;
// the regression test (tests/platform/tst_fuzzregressions.cpp) calls them
// with every saved input under fuzz/regressions/<target>/.
#include <QByteArray>
#include <QString>
#include <functional>

namespace FuzzTargets {
// The export-file reader (a file of these bytes, read whole and in small pieces).
void exportReader(const QByteArray &bytes);
// A file read line by line as the staging loaders read it.
void fileLines(const QByteArray &bytes);
// The T-SQL rewriting of the embedded engine, and the masking of secrets.
void tsql(const QByteArray &bytes);
// The workstation settings reader.
void settings(const QByteArray &bytes);
// The gateway's answer parser.
void gatewayAnswer(const QByteArray &bytes);

struct Target
{
    const char *name;
    void (*run)(const QByteArray &);
};
// Every target by name.
const Target *all(int *count);
}
