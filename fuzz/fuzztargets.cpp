#include "fuzztargets.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "messaging/sysjsonparser.h"
#include "platform/inifile.h"
#include "platform/sqlite/sqlitedialect.h"
#include "platform/sqlsecrets.h"
#include "run/filelines.h"
#include "staging/stagingline.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// A file holding the bytes, in a folder that lasts as long as the process.
QString fileOf(const QByteArray &bytes)
{
    static QTemporaryDir dir(QDir::tempPath() + "/iqcfuzz-XXXXXX");
    const QString path = dir.filePath("input.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}
}

namespace FuzzTargets {

void exportReader(const QByteArray &bytes)
{
    const QString path = fileOf(bytes);
    ExportTable whole, pieces;
    ExportReader().read(path, whole);
    ExportReader reader;
    reader.setPieceSize(7);
    reader.read(path, pieces);
    // Read in pieces or whole, a file gives the same records.
    if (whole.rowCount() != pieces.rowCount())
        abort();
    for (int r = 0; r < whole.rowCount(); ++r)
        for (int c = 0; c < whole.fieldCount(r); ++c)
            if (whole.cell(c, r) != pieces.cell(c, r))
                abort();
}

// The loaders' lines: split by their own rule, read in pieces (the counting
// pass, then the lines) and whole with byte-order marks, as the invoice
// headers' loader reads its file.
void fileLines(const QByteArray &bytes)
{
    const QString path = fileOf(bytes);
    for (const bool whole : { false, true }) {
        FileLineRows rows(path, splitStagingLine, whole,
                          whole ? FileLineRows::Reading::Whole : FileLineRows::Reading::Pieces);
        rows.countFields('|');
        if (!rows.open())
            continue;
        qint64 lines = 0;
        RowShape shape;
        while (const Row *row = rows.next()) {
            ++lines;
            for (int i = 0; i < row->fieldCount(); ++i)
                row->field(i);
            if (row->text().isEmpty())
                ++shape.emptyLines;
            else
                shape.add(row->fieldCount(), row->number);
        }
        // The counting pass and the reading agree on what a line is, and on
        // the fields of each.
        if (rows.count() >= 0 && rows.count() != lines)
            abort();
        const RowShape *counted = rows.shape();
        if (!counted || counted->emptyLines != shape.emptyLines || counted->widths.size() != shape.widths.size())
            abort();
        for (auto it = shape.widths.cbegin(); it != shape.widths.cend(); ++it) {
            const RowShape::Width w = counted->widths.value(it.key());
            if (w.records != it.value().records || w.first != it.value().first)
                abort();
        }
    }
}

void tsql(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    SqliteDialect::translate(text);
    maskSecrets(text);
}

void settings(const QByteArray &bytes)
{
    IniFile ini;
    if (!ini.load(fileOf(bytes)))
        return;
    for (const char *section : { "Common", "Local", "Settings", "" })
        for (const char *key : { "Host", "Pswd", "DBName", "CommitRows", "" })
            ini.value(section, key);
    ini.setValue("Common", "Pswd", "a;b=c#d");
    ini.value("Common", "Pswd");
}

void gatewayAnswer(const QByteArray &bytes)
{
    const QString json = QString::fromUtf8(bytes);
    for (const char *tag : { "status", "message", "id", "error", "" })
        sj_Parse_Tag(json, tag);
}

const Target *all(int *count)
{
    static const Target targets[] = {
        { "exportreader", exportReader }, { "filelines", fileLines }, { "tsql", tsql },
        { "settings", settings },         { "gateway", gatewayAnswer },
    };
    *count = int(std::size(targets));
    return targets;
}

}
