// The one INSERT builder and the one field reader that every member uses.
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "login/systemcontext.h"
#include "session/sessionstate.h"
#include <QTest>

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    // A run's context takes the session as it stands, the accounting period
    // included, and keeps it when the session changes.
    void contextFromTheSession()
    {
        gCO = "01";
        gDebBranch = "002";
        gCrdBranch = "003";
        gAP = 27;
        gAPFrom = "2024/03/01";
        const RunContext c = RunContext::fromSession();
        gAP = 28;
        gAPFrom = "2024/04/01";
        QCOMPARE(QStringList({ c.co, c.debBranch, c.crdBranch, QString::number(c.ap), c.apFrom }),
                 QStringList({ "01", "002", "003", "27", "2024/03/01" }));
    }

    void insertOfPairs()
    {
        const InsertBuilder insert("T");
        QCOMPARE(insert.build({ { "CO", "0'1" }, { "Code", "" }, { "Amount", "12.5" } }),
                 QString("INSERT INTO T ( [CO], [Code], [Amount] ) VALUES ( '0''1','','12.5')"));
        // The head is made once; the values change.
        QCOMPARE(insert.build({ { "CO", "02" }, { "Code", "X" }, { "Amount", "0" } }),
                 QString("INSERT INTO T ( [CO], [Code], [Amount] ) VALUES ( '02','X','0')"));
        QCOMPARE(insert.columns(), QStringList({ "CO", "Code", "Amount" }));
    }

    void insertOfAFixedList()
    {
        const InsertBuilder insert("IQSales", QStringList{ "AUTO", "DATE" });
        QCOMPARE(insert.build(QStringList{ "1", "2024/03/05" }),
                 QString("INSERT INTO IQSales ( [AUTO], [DATE] ) VALUES ( '1','2024/03/05')"));
    }

    void insertWithAHeadOfItsOwn()
    {
        const InsertBuilder insert = InsertBuilder::withFixedHead("T", "INSERT INTO T ( [A],  [B]   ) VALUES ( ");
        QCOMPARE(insert.build({ { "A", "1" }, { "B", "2" } }), QString("INSERT INTO T ( [A],  [B]   ) VALUES ( '1','2')"));
        QCOMPARE(bracketedNames("[CO], [DeptCode],  [OnlineID]   "), QStringList({ "CO", "DeptCode", "OnlineID" }));
    }

    // The first row is the builder's template: a later row renders the same
    // text whether its values are the template's own (the run's company, a
    // literal of the call, made into text once) or its own.
    void templateRowsRenderAlike()
    {
        const InsertBuilder insert("T");
        const QString co = "0'1";
        const auto row = [&](const QString &code, const QString &note) {
            return insert.build({ { "CO", co }, { "Code", code }, { "Units", "1" }, { "Note", note } });
        };
        const QString head = "INSERT INTO T ( [CO], [Code], [Units], [Note] ) VALUES ( ";
        const SqlStatement first = row("A", "it's");
        QCOMPARE(first.text(), head + "'0''1','A','1','it''s')");
        const SqlStatement second = row("B'", QString("it's").left(4));
        QCOMPARE(second.text(), head + "'0''1','B''','1','it''s')");
        QCOMPARE(row("A", "").text(), head + "'0''1','A','1','')");
        QCOMPARE(second.values()[2].constData(), first.values()[2].constData());
        const InsertBuilder fixed("T", QStringList{ "CO", "Code" });
        QCOMPARE(fixed.build(QStringList{ co, "X" }).text(), QString("INSERT INTO T ( [CO], [Code] ) VALUES ( '0''1','X')"));
        QCOMPARE(fixed.build(QStringList{ "0", "Y" }).text(), QString("INSERT INTO T ( [CO], [Code] ) VALUES ( '0','Y')"));
    }

    // A statement built as values renders the text the builder always sent,
    // byte for byte, and says its length without rendering.
    void insertRendersAsItAlwaysDid_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringList{ "01", "ABC" } << "INSERT INTO T ( [CO], [Code] ) VALUES ( '01','ABC')";
        QTest::newRow("quotes doubled") << QStringList{ "'", "O'Brien''s" }
                                        << "INSERT INTO T ( [CO], [Code] ) VALUES ( '''','O''Brien''''s')";
        QTest::newRow("empty") << QStringList{ "", "" } << "INSERT INTO T ( [CO], [Code] ) VALUES ( '','')";
        QTest::newRow("line breaks kept") << QStringList{ "a\r\nGO", "\n" }
                                          << "INSERT INTO T ( [CO], [Code] ) VALUES ( 'a\r\nGO','\n')";
        QTest::newRow("unicode") << QStringList{ QString::fromUtf8("É😀"), "x" }
                                 << QString::fromUtf8("INSERT INTO T ( [CO], [Code] ) VALUES ( 'É😀','x')");
    }
    void insertRendersAsItAlwaysDid()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        const InsertBuilder pairs("T");
        const InsertBuilder fixed("T", QStringList{ "CO", "Code" });
        for (const SqlStatement &s : { pairs.build({ { "CO", values[0] }, { "Code", values[1] } }), fixed.build(values) }) {
            QVERIFY(s.isInsert());
            QCOMPARE(s.text(), text);
            QCOMPARE(s.textSize(), text.size());
            QCOMPARE(s.shape()->table, QString("T"));
            QCOMPARE(s.values(), values);
        }
        // A text statement is its text.
        const SqlStatement plain(text);
        QVERIFY(!plain.isInsert());
        QCOMPARE(plain.text(), text);
        QCOMPARE(statementTexts({ plain, fixed.build(values) }), QStringList({ text, text }));
    }

    void fieldsAsTheConversionsReadThem_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");      // trimmed, cut
        QTest::addColumn<QString>("raw");       // as it stands, cut
        QTest::addColumn<double>("number");     // trimmed
        QTest::addColumn<double>("rawNumber");  // as it stands
        QTest::newRow("plain") << "ABC" << 10 << "ABC" << "ABC" << 0.0 << 0.0;
        QTest::newRow("blanks") << "  12.50 " << 4 << "12.5" << "  12" << 12.5 << 0.0;
        QTest::newRow("cut") << "ABCDEFGHIJKL" << 10 << "ABCDEFGHIJ" << "ABCDEFGHIJ" << 0.0 << 0.0;
        QTest::newRow("comma is no number") << "1,250.00" << 20 << "1,250.00" << "1,250.00" << 0.0 << 0.0;
        QTest::newRow("negative") << "-3" << 5 << "-3" << "-3" << -3.0 << -3.0;
        // An emoji is two UTF-16 units: a cut never keeps half of it.
        QTest::newRow("emoji at the cut") << QString::fromUtf8("AB😀C") << 3 << "AB" << "AB" << 0.0 << 0.0;
        QTest::newRow("emoji before the cut") << QString::fromUtf8("AB😀C") << 4 << QString::fromUtf8("AB😀")
                                              << QString::fromUtf8("AB😀") << 0.0 << 0.0;
    }
    void fieldsAsTheConversionsReadThem()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, raw);
        QFETCH(double, number);
        QFETCH(double, rawNumber);
        ListRow row;
        row.fields = { field };
        const FieldReader reader(row);
        QCOMPARE(reader.text(0, length), text);
        QCOMPARE(reader.raw(0, length), raw);
        QCOMPARE(reader.number(0), number);
        QCOMPARE(reader.rawNumber(0), rawNumber);
        // A cut keeps whole characters: what it gives goes through UTF-8 and
        // back unchanged (half a surrogate pair would not), within the length.
        for (const QString &cut : { reader.text(0, length), reader.raw(0, length) }) {
            QCOMPARE(QString::fromUtf8(cut.toUtf8()), cut);
            QVERIFY(cut.size() <= length);
        }
        QCOMPARE(reader.raw(5), QString());   // beyond the last field
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
