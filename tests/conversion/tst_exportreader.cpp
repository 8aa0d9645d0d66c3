// The export-file reader on small fixture files: separators, blanks, quoted
// fields (doubled quotes, "|" and line breaks inside, text after the closing
// quote), line ends, ragged records, byte-order marks and code pages, the
// zero-byte and "File is empty" cases. Every file is read whole and in pieces
// of a few bytes, so a quote pair, a CR LF or a character split between two
// pieces is read the same.
#include "conversiontests.h"
#include "platform/textencoding.h"
#include "conversion/exportreader.h"
#include "run/filelines.h"
#include "run/runjournal.h"
#include <QStringDecoder>
#include <QTest>
#include <sys/stat.h>

using Records = QList<QStringList>;

namespace {

// Copies the table into plain lists so a whole file can be compared in one step. Each record is
// read only up to its own field count, not the table's column count, so ragged.txt gives lists of
// 1, 3, 1 and 2 fields and a record of the wrong length shows up as a difference.
Records recordsOf(const ExportTable &t)
{
    Records out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList fields;
        // cell() takes the column first and the record second, the reverse of the loop order here.
        for (int c = 0; c < t.fieldCount(r); ++c)
            fields << t.cell(c, r);
        out << fields;
    }
    return out;
}

// Keeps every progress report and can ask the reader to stop after a chosen number of them, so a
// test can check both the figures and the moment of the cancel.
struct Recorder : LoadProgress
{
    QList<qint64> done;
    qint64 total = 0;
    int cancelAfter = -1;   // calls before the reader is told to stop
    void loadProgress(qint64 d, qint64 t) override
    {
        done << d;
        total = t;
    }
    // The test for a negative limit must come first: with the default of -1 the size comparison
    // alone would be true from the start. With a limit of 1 the answer is no after the first
    // report (1 > 1) and yes after the second (2 > 1).
    bool loadCancelled() override { return cancelAfter >= 0 && done.size() > cancelAfter; }
};
}

class TestExportReader : public QObject
{
    Q_OBJECT

private slots:
    // The code page is shared by the whole process, so it is put back after each test function and
    // data row. Qt Test calls this after a failure or a skip too, so workstationCodePage() can
    // return early without affecting the next test.
    void cleanup() { setAnsiCodePage(QByteArray()); }

    void format_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Records>("expected");

        QTest::newRow("fields and records") << "basic.txt" << Records{ { "A", "B", "C" }, { "D", "E", "F" } };
        QTest::newRow("leading blanks dropped, trailing kept")
            << "blanks.txt" << Records{ { "ABC ", "x" }, { "", "y  " } };
        // Leading blanks survive inside quotes, as in "  keep  ", whereas the unquoted fields of
        // blanks.txt lose theirs.
        QTest::newRow("quoted fields") << "quoted.txt"
                                       << Records{ { "a|b", "say \"hi\"", "x", "last" }, { "  keep  ", "|" } };
        QTest::newRow("quoted field spanning lines")
            << "multiline.txt" << Records{ { "1", "line one\r\nline two", "end" }, { "2", "plain", "x" } };
        // An empty line counts as a record holding one empty field; it is neither skipped nor a
        // record without fields.
        QTest::newRow("ragged records and an empty line")
            << "ragged.txt" << Records{ { "a" }, { "b", "c", "d" }, { "" }, { "e", "f" } };
        QTest::newRow("LF, CR and no line end at the end")
            << "lineends.txt" << Records{ { "a", "b" }, { "c", "d" }, { "e", "f" } };
        // A separator promises another field, so the line gives three fields, the last one empty.
        QTest::newRow("separator at the end of a line") << "trailingsep.txt" << Records{ { "a", "b", "" } };
        // Without a closing quote the field runs to the end of the file, taking the line break
        // with it, and what was gathered still counts as a record.
        QTest::newRow("quote never closed") << "unclosed.txt" << Records{ { "a", "open field\r\nrest" } };
        QTest::newRow("UTF-8 byte-order mark") << "utf8bom.txt" << Records{ { "Café", "€5" }, { "Æble", "x" } };
        QTest::newRow("UTF-16 LE byte-order mark")
            << "utf16le.txt" << Records{ { "Ωmega", "naïve" }, { "x", "q\"" } };
        QTest::newRow("UTF-16 BE byte-order mark")
            << "utf16be.txt" << Records{ { "Ωmega", "naïve" }, { "x", "q\"" } };
        // The curly quotes are ordinary text: they stay in the field and do not start a quoted
        // one.
        QTest::newRow("no mark: Windows-1252")
            << "ansi1252.txt" << Records{ { "CAFÉ", "€ 5", "\u201Cquoted\u201D" } };
    }
    void format()
    {
        QFETCH(QString, file);
        QFETCH(Records, expected);
        // The first size, 1048576 bytes, takes a small fixture in one piece. The others move the
        // cuts about: pieces of 1, 3 or 5 bytes split the two-byte units of UTF-16, and pieces of
        // 1 or 2 split the three bytes of a UTF-8 "€".
        for (const qsizetype piece : { qsizetype(1) << 20, qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5) }) {
            ExportReader reader;
            reader.setPieceSize(piece);
            ExportTable table;
            const ExportReadResult result = reader.read(fixture(file), table);
            // Checked with QVERIFY2 so that a failure prints the reader's own message.
            QVERIFY2(result.status == ExportReadResult::Status::Loaded, qPrintable(result.message));
            QCOMPARE(recordsOf(table), expected);
            int longest = 0;
            for (const QStringList &r : expected)
                longest = std::max(longest, int(r.size()));
            QCOMPARE(table.colCount(), longest);
        }
    }

    void missingFieldsReadEmpty()
    {
        ExportReader reader;
        ExportTable table;
        QVERIFY(reader.read(fixture("ragged.txt"), table).ok());
        QCOMPARE(table.colCount(), 3);
        QCOMPARE(table.cell(2, 0), QString());   // "a" has one field
        QCOMPARE(table.cell(2, 1), QString("d"));
        // Column 40 lies beyond even the longest record, and still reads as empty.
        QCOMPARE(table.cell(40, 1), QString());
        QCOMPARE(table.cell(0, 9), QString());   // no such record
    }

    void nothingToRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero bytes") << "empty.txt" << int(ExportReadResult::Status::ZeroBytes) << "";
        QTest::newRow("UTF-8 mark only") << "bomonly.txt" << int(ExportReadResult::Status::FileEmpty)
                                         << "File is empty";
        QTest::newRow("UTF-16 mark only") << "bomonly16.txt" << int(ExportReadResult::Status::FileEmpty)
                                          << "File is empty";
    }
    void nothingToRead()
    {
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QString, message);
        ExportReader reader;
        ExportTable table;
        // Fills the table first; otherwise the row count of 0 at the end would hold even if the
        // reader left old records in place.
        QVERIFY(reader.read(fixture("basic.txt"), table).ok());
        const ExportReadResult result = reader.read(fixture(file), table);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.message, message);
        QCOMPARE(table.rowCount(), 0);   // what was there before is gone
    }

    // The file is read once, in pieces; the print the run journal keeps of
    // it is taken on the way, the same as a reading of its own takes (the
    // byte-order mark included).
    void readOnceWithItsPrint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece");
        const QByteArray text = "D1|ONE|\"x|y\"\r\nD2|TWO\r\n";
        QTest::newRow("no mark") << text << (1 << 20);
        QTest::newRow("UTF-8 mark, pieces of 3") << QByteArray("\xEF\xBB\xBF") + text << 3;
        // utf16() gives two bytes per character in the machine's own byte order, which agrees with
        // the FF FE mark on a little-endian machine. The 22 characters of text become 44 bytes, 46
        // with the mark.
        QTest::newRow("UTF-16LE mark, one piece")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(QString(text).utf16()), text.size() * 2)
            << (1 << 20);
    }
    void readOnceWithItsPrint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece);
        QTemporaryDir dir;
        QFile f(dir.filePath("DEPTMNTS.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ExportReader reader;
        reader.setPieceSize(piece);
        ExportTable table;
        // The count runs on across reads, so only the difference matters. It is compared before
        // InputPrint::ofFile() goes to the same file, which keeps that reading out of the figure.
        const qint64 before = InputReads::bytes();
        QVERIFY(reader.read(f.fileName(), table).ok());
        // A second pass over the file would double the difference, for instance 50 instead of 25
        // for the row with the UTF-8 mark.
        QCOMPARE(InputReads::bytes() - before, qint64(bytes.size()));
        QCOMPARE(recordsOf(table), Records({ { "D1", "ONE", "x|y" }, { "D2", "TWO" } }));
        const InputPrint print = InputPrint::ofFile(f.fileName());
        QVERIFY(print.known());
        QCOMPARE(table.print().name, QString("DEPTMNTS.TXT"));
        QCOMPARE(table.print().size, qint64(bytes.size()));
        QCOMPARE(table.print().hash, print.hash);
        // The print belongs to the loaded records, so clearing the table drops it as well.
        table.clear();
        QVERIFY(!table.print().known());
    }

    void missingFileIsReported()
    {
        ExportReader reader;
        ExportTable table;
        const ExportReadResult result = reader.read(fixture("no-such-file.txt"), table);
        QCOMPARE(result.status, ExportReadResult::Status::OpenFailed);
        QVERIFY(result.message.startsWith("Cannot open file \""));
        QVERIFY(result.message.contains("no-such-file.txt"));
        QCOMPARE(table.rowCount(), 0);
    }

    // A pipe (which would block the open until a writer comes) or a folder
    // is refused at once.
    void onlyOrdinaryFilesAreRead()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.txt");
        // Nothing ever opens the other end of this pipe, so the reader has to refuse it without a
        // blocking open.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ExportReader reader;
        ExportTable table;
        QElapsedTimer clock;
        clock.start();
        ExportReadResult result = reader.read(fifo, table);
        QCOMPARE(result.status, ExportReadResult::Status::OpenFailed);
        QVERIFY2(result.message.endsWith("pipe.txt\": it is not an ordinary file"), qPrintable(result.message));
        result = reader.read(dir.path(), table);
        QCOMPARE(result.status, ExportReadResult::Status::OpenFailed);
        QVERIFY(result.message.endsWith(": it is a folder"));
        QVERIFY(clock.elapsed() < 10000);
    }

    void workstationCodePage()
    {
        // Without the codec the Cyrillic text could not be decoded, so the test is skipped, not
        // failed.
        if (!QStringDecoder("windows-1251").isValid())
            QSKIP("this Qt has no Windows-1251 codec");
        ExportReader reader;
        ExportTable table;
        // The reader already exists at this point and still follows the change, so the code page
        // must be looked up at each read, not kept from construction.
        setAnsiCodePage("windows-1251");
        QVERIFY(reader.read(fixture("cyrillic1251.txt"), table).ok());
        QCOMPARE(table.cell(0, 0), QString("Привет"));

        // The default again, and a name no codec knows: Windows-1252.
        setAnsiCodePage(QByteArray());
        QCOMPARE(ansiCodePage(), QByteArray("windows-1252"));
        QVERIFY(reader.read(fixture("cyrillic1251.txt"), table).ok());
        // The same bytes under the other page: CF is "П" in Windows-1251 and "Ï" in Windows-1252.
        QCOMPARE(table.cell(0, 0), QString("Ïðèâåò"));
        reader.setCodePage("no-such-code-page");
        QVERIFY(reader.read(fixture("ansi1252.txt"), table).ok());
        QCOMPARE(table.cell(0, 0), QString("CAFÉ"));
    }

    void progressAndCancel()
    {
        ExportReader reader;
        // Small pieces make the reader report several times within this short file, which the
        // cancel after the second report depends on.
        reader.setPieceSize(8);
        ExportTable table;
        Recorder all;
        QVERIFY(reader.read(fixture("quoted.txt"), table, &all).ok());
        QCOMPARE(all.total, QFileInfo(fixture("quoted.txt")).size());
        QCOMPARE(all.done.last(), all.total);
        // Equal neighbours pass; only a report that goes backwards fails.
        QVERIFY(std::is_sorted(all.done.begin(), all.done.end()));

        Recorder stop;
        stop.cancelAfter = 1;
        const ExportReadResult result = reader.read(fixture("quoted.txt"), table, &stop);
        QCOMPARE(result.status, ExportReadResult::Status::Cancelled);
        // The reader asks after each report and stops at the first yes, so no third report
        // arrives.
        QCOMPARE(stop.done.size(), 2);
        // The full load above left records in the table; a cancelled read leaves neither those nor
        // the part it had read.
        QCOMPARE(table.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestExportReader)
#include "tst_exportreader.moc"
