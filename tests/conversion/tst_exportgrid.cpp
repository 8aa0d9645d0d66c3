// The grid model of the conversion windows: its shape before and after a load,
// emptying before every load, the cells as the view sees them, the common grid
// routines, and how compactly it holds a file.
#include "conversiontests.h"
#include "conversion/exportgridmodel.h"
#include "session/stringgrid.h"
#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

class TestExportGrid : public QObject
{
    Q_OBJECT

private slots:
    void emptyGridShape()
    {
        ExportGridModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.recordCount(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(model.data(model.index(0, 5)).toString(), QString());
    }

    void loadedCells()
    {
        ExportGridModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.loadFile(fixture("ragged.txt")).ok());
        QCOMPARE(model.recordCount(), 4);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 3);   // the longest record
        QCOMPARE(model.data(model.index(1, 2)).toString(), QString("d"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString());
        QCOMPARE(model.data(model.index(3, 1)).toString(), QString("f"));
    }

    // Every load starts from an empty grid: what a failed or empty file
    // leaves is nothing, never the previous file.
    void loadingEmptiesTheGridFirst_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::newRow("zero bytes") << "empty.txt" << int(ExportReadResult::Status::ZeroBytes);
        QTest::newRow("file is empty") << "bomonly.txt" << int(ExportReadResult::Status::FileEmpty);
        QTest::newRow("missing file") << "no-such-file.txt" << int(ExportReadResult::Status::OpenFailed);
        QTest::newRow("a smaller file") << "trailingsep.txt" << int(ExportReadResult::Status::Loaded);
    }
    void loadingEmptiesTheGridFirst()
    {
        QFETCH(QString, file);
        QFETCH(int, status);
        ExportGridModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.loadFile(fixture("multiline.txt")).ok());
        QCOMPARE(model.recordCount(), 2);
        QCOMPARE(int(model.loadFile(fixture(file)).status), status);
        if (status == int(ExportReadResult::Status::Loaded)) {
            QCOMPARE(model.recordCount(), 1);
            QCOMPARE(model.data(model.index(0, 1)).toString(), QString("b"));
            QCOMPARE(model.columnCount(), 3);
        } else {
            QCOMPARE(model.recordCount(), 0);
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(model.columnCount(), 6);
        }
    }

    void commonGridRoutines()
    {
        ExportGridModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.loadFile(fixture("ragged.txt")).ok());
        model.grid().setCell(1, 0, "set");
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("set"));
        sfg_ClearGrid(model.grid(), false, false);
        QCOMPARE(model.recordCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString("a"));   // row 0 is the header
        QCOMPARE(model.data(model.index(1, 0)).toString(), QString());
        QCOMPARE(model.data(model.index(1, 2)).toString(), QString());
    }

    // The cells cost their text and a few bytes each: far below one string
    // object per cell.
    void holdsAFileCompactly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int r = 0; r < 20000; ++r) {
            QByteArray line;
            for (int c = 0; c < 30; ++c) {
                if (c)
                    line += '|';
                line += QByteArray::number((r * 31 + c * 7) % 100000);
            }
            f.write(line + "\r\n");
        }
        f.close();
        ExportGridModel model;
        QVERIFY(model.loadFile(path).ok());
        QCOMPARE(model.recordCount(), 20000);
        QCOMPARE(model.data(model.index(19999, 29)).toString(), QString::number((19999 * 31 + 29 * 7) % 100000));
        QVERIFY2(model.table().memoryBytes() < 2 * f.size(),
                 qPrintable(QString("%1 bytes for a file of %2").arg(model.table().memoryBytes()).arg(f.size())));
    }
};

QTEST_GUILESS_MAIN(TestExportGrid)
#include "tst_exportgrid.moc"
