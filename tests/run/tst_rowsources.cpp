// The row sources of the run core, as one table: the records of a loaded
// grid, the lines of a file read from disk (piece by piece, or whole), the
// rows of a query, each with its count, its fields and its row numbers;
// empty sources; sources that cannot be read.
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "platform/dbconnection.h"
#include "platform/textencoding.h"
#include "run/filelines.h"
#include "run/queryrows.h"
#include "testsupport.h"
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {
QStringList pipeFields(const QString &line) { return line.split('|'); }

// Every row of a source: "number:field|field", then "count N".
QStringList drain(RowSource &source)
{
    QStringList out;
    if (!source.open())
        return { "open failed: " + source.error() };
    out << "count " + QString::number(source.count());
    while (const Row *row = source.next()) {
        QStringList fields;
        for (int i = 0; i < row->fieldCount(); ++i)
            fields << row->field(i);
        out << QString::number(row->number) + ":" + fields.join('|');
    }
    if (!source.error().isEmpty())
        out << "read failed: " + source.error();
    return out;
}

// The shape of a source's rows as its rows give it: "width:records@first",
// then "empty N".
QStringList shapeText(const RowShape &shape)
{
    QStringList out;
    for (auto it = shape.widths.cbegin(); it != shape.widths.cend(); ++it)
        out << QString("%1:%2@%3").arg(it.key()).arg(it.value().records).arg(it.value().first);
    return out << "empty " + QString::number(shape.emptyLines);
}
QStringList shapeOfRows(RowSource &source)
{
    RowShape shape;
    if (!source.open())
        return { "open failed" };
    while (const Row *row = source.next()) {
        if (row->text().isEmpty())
            ++shape.emptyLines;
        else
            shape.add(row->fieldCount(), row->number);
    }
    return shapeText(shape);
}
}

class TestRowSources : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    DbConnection db{ "rowsources" };

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = home->path() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        setEmbeddedDatabaseFolder(home->path());
        runOnSqliteFile(home->path() + "rows.db",
                        { "CREATE TABLE [dbo].[T] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, "
                          "[Amount] float NULL)",
                          "CREATE TABLE [dbo].[Empty] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL)",
                          "INSERT INTO T ([Code], [Amount]) VALUES ('A', '1.5')",
                          "INSERT INTO T ([Code], [Amount]) VALUES ('B', NULL)",
                          "INSERT INTO T ([Code], [Amount]) VALUES ('C''D', '-2')" });
        QString error;
        QVERIFY2(db.open({ "SQLITE", "", "rows.db", "", "" }, &error), qPrintable(error));
    }
    void cleanup()
    {
        db.close();
        home.reset();
    }

    void sources_data()
    {
        QTest::addColumn<QString>("kind");      // grid, lines, marked lines, query
        QTest::addColumn<QByteArray>("input");  // file bytes, or the query
        QTest::addColumn<QStringList>("rows");
        // Grid: the conversion windows' format (quotes group, leading blanks dropped).
        QTest::newRow("grid") << "grid" << QByteArray("A|\"x|y\"\r\n  B|2\r\n") << QStringList{ "count 2", "1:A|x|y", "2:B|2" };
        QTest::newRow("grid, empty file") << "grid" << QByteArray() << QStringList{ "count 0" };
        // Lines: every line end, a last line without one, empty lines kept, blanks kept.
        QTest::newRow("lines, LF / CR LF / CR") << "lines" << QByteArray("a|b\nc| d \r\ne\rf")
                                             << QStringList{ "count 4", "1:a|b", "2:c| d ", "3:e", "4:f" };
        QTest::newRow("lines, empty lines count") << "lines" << QByteArray("a\n\n\nb\n")
                                               << QStringList{ "count 4", "1:a", "2:", "3:", "4:b" };
        QTest::newRow("lines, Windows-1252") << "lines" << QByteArray("CAF\xc9|\x80\r\n")
                                          << QStringList{ "count 1", QString::fromUtf8("1:CAFÉ|€") };
        QTest::newRow("lines, a mark is text unless marks are read")
            << "lines" << QByteArray("\xEF\xBB\xBFx\n") << QStringList{ "count 1", QString::fromUtf8("1:ï»¿x") };
        QTest::newRow("marked lines, UTF-8") << "marked lines" << QByteArray("\xEF\xBB\xBF\xC3\x89|1\n2")
                                          << QStringList{ "count 2", QString::fromUtf8("1:É|1"), "2:2" };
        QTest::newRow("marked lines, UTF-16LE")
            << "marked lines" << QByteArray("\xFF\xFE" "a\0|\0b\0\r\0\n\0c\0", 14)
            << QStringList{ "count 2", "1:a|b", "2:c" };
        QTest::newRow("marked lines, UTF-16BE, empty lines")
            << "marked lines" << QByteArray("\xFE\xFF" "\0|\0\n\0\n\0a\0\r\0\r\0|\0|", 18)
            << QStringList{ "count 5", "1:|", "2:", "3:a", "4:", "5:||" };
        QTest::newRow("lines, ragged with empty lines")
            << "lines" << QByteArray("a|b|c\r\n\r\n|\r\nd|e|f\r\r\ng\n")
            << QStringList{ "count 6", "1:a|b|c", "2:", "3:|", "4:d|e|f", "5:", "6:g" };
        QTest::newRow("lines, empty file") << "lines" << QByteArray() << QStringList{ "count 0" };
        // Query: the rows in order, NULL as empty text, names for the fields.
        QTest::newRow("query") << "query" << QByteArray("SELECT Code, Amount FROM T WITH (NOLOCK) ORDER BY RecID")
                               << QStringList{ "count 3", "1:A|1.5", "2:B|", "3:C'D|-2" };
        QTest::newRow("query, no rows") << "query" << QByteArray("SELECT Code FROM Empty ORDER BY RecID")
                                        << QStringList{ "count 0" };
        QTest::newRow("query, refused") << "query" << QByteArray("SELECT Code FROM NoTable")
                                        << QStringList{ "open failed: no such table: NoTable" };
    }
    void sources()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, rows);
        if (kind == "grid") {
            ExportTable grid;
            ExportReader().read(write("in.txt", input), grid);
            GridRows source(grid);
            QCOMPARE(drain(source), rows);
        } else if (kind == "query") {
            const QString sql = QString::fromUtf8(input);
            QueryRows source(db, sql, "SELECT COUNT(*) FROM (" + sql.section(" ORDER BY", 0, 0) + ") AS n");
            const QStringList got = drain(source);
            if (rows.value(0).startsWith("open failed"))
                QVERIFY2(got.value(0).contains("no such table"), qPrintable(got.join('\n')));
            else
                QCOMPARE(got, rows);
        } else {
            // Read piece by piece or whole, a file gives the same rows; told
            // the separator, its counting pass knows their fields.
            for (const auto reading : { FileLineRows::Reading::Pieces, FileLineRows::Reading::Whole }) {
                FileLineRows source(write("in.txt", input), pipeFields, kind == "marked lines", reading);
                QVERIFY(!source.shape());
                QCOMPARE(drain(source), rows);
                source.countFields('|');
                const QStringList fromRows = shapeOfRows(source);
                QVERIFY(source.open());
                QVERIFY(source.shape());
                QCOMPARE(shapeText(*source.shape()), fromRows);
            }
        }
    }

    // A file read whole is read when the source opens: what becomes of the
    // file afterwards changes nothing. Each row keeps its line as read.
    void wholeFileIsReadWhenOpened()
    {
        const QString path = write("whole.txt", "\"A\"|1\r\nB|2\r\n");
        FileLineRows source(path, pipeFields, true, FileLineRows::Reading::Whole);
        QVERIFY(source.open());
        QVERIFY(QFile::remove(path));
        QCOMPARE(source.count(), qint64(2));
        const Row *row = source.next();
        QVERIFY(row);
        QCOMPARE(row->text(), QString("\"A\"|1"));
        QCOMPARE(row->field(1), QString("1"));
        row = source.next();
        QVERIFY(row);
        QCOMPARE(row->text(), QString("B|2"));
        QVERIFY(!source.next());
        QVERIFY(source.error().isEmpty());
    }

    // Query rows by column name, without regard to case.
    void queryFieldsByName()
    {
        QueryRows source(db, "SELECT Code, Amount FROM T ORDER BY RecID");
        QVERIFY(source.open());
        QCOMPARE(source.count(), qint64(-1));   // no count query given
        const Row *row = source.next();
        QVERIFY(row);
        QCOMPARE(row->field("CODE"), QString("A"));
        QCOMPARE(row->field("amount"), QString("1.5"));
        QCOMPARE(row->field("Missing"), QString());
    }

    // A file that cannot be read is refused when the source opens, with a
    // reason naming it; a named pipe is refused at once, not waited on.
    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "the file does not exist";
        QTest::newRow("folder") << "folder" << "it is a folder";
        QTest::newRow("named pipe") << "fifo" << "it is not an ordinary file";
    }
    void unreadableFiles()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        QString path = home->path() + what;
        if (what == "folder")
            QDir().mkpath(path);
        if (what == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        FileLineRows source(path, pipeFields);
        QVERIFY(!source.open());
        QCOMPARE(source.error(), "Cannot open file " + path + ": " + reason);
    }

    // A long file comes out whole, read piece by piece or at once; a CR LF
    // split between two pieces is one line end, a character split between
    // two pieces is one character.
    void longFile_data()
    {
        QTest::addColumn<int>("reading");
        QTest::newRow("pieces") << int(FileLineRows::Reading::Pieces);
        QTest::newRow("whole") << int(FileLineRows::Reading::Whole);
    }
    void longFile()
    {
        QFETCH(int, reading);
        QByteArray bytes;
        const int lines = 120000;
        for (int i = 1; i <= lines; ++i)
            bytes += "line " + QByteArray::number(i) + "|\xC3\x89t\xC3\xA9\r\n";
        FileLineRows source(write("long.txt", "\xEF\xBB\xBF" + bytes), pipeFields, true,
                            FileLineRows::Reading(reading));
        QVERIFY(source.open());
        QCOMPARE(source.count(), qint64(lines));
        qint64 n = 0;
        while (const Row *row = source.next()) {
            ++n;
            if (row->field(0) != "line " + QString::number(n) || row->field(1) != QString::fromUtf8("Été"))
                QFAIL(qPrintable("line " + QString::number(n) + ": " + row->field(0) + "|" + row->field(1)));
        }
        QCOMPARE(n, qint64(lines));
        QVERIFY(source.error().isEmpty());

        // Its lines' fields, known from the counting pass across pieces.
        source.countFields('|');
        QVERIFY(source.open());
        QCOMPARE(shapeText(*source.shape()), QStringList({ QString("2:%1@1").arg(lines), "empty 0" }));
    }
};

QTEST_GUILESS_MAIN(TestRowSources)
#include "tst_rowsources.moc"
