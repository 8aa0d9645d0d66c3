// Documents read as one joined query: consecutive rows of one header make
// one document, a header without lines gives a document without lines, the
// header's fields come from its first row; stages read one after the other
// with one count, numbered on, the next stage opened only when the one
// before has ended.
#include "companyworkstation.h"
#include "run/documentrows.h"
#include "session/datamodules.h"
#include <QTest>

class TestDocumentRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    static QString query(const QString &type)
    {
        return "SELECT H.DOCUMENT, H.RecID AS DocRecID, L.RecID AS LineRecID, L.PARTNO FROM IQInvoices H "
               "LEFT JOIN IQInvItems L ON L.DOCUMENT = H.DOCUMENT WHERE H.DOCTYPE = '"
            + type + "' ORDER BY H.DOCUMENT, H.RecID, L.RecID";
    }
    static QString count(const QString &type) { return "SELECT COUNT(*) FROM IQInvoices WHERE DOCTYPE = '" + type + "'"; }
    static std::unique_ptr<DocumentRows> documents(const QString &type)
    {
        return std::make_unique<DocumentRows>(TnData::instance().SalvernVPN, query(type), count(type), "DocRecID",
                                              "LineRecID");
    }
    // "number:document:part,part" per document, and "@stage" after a
    // document of a later stage.
    static QStringList read(RowSource &rows)
    {
        QStringList out;
        while (const Row *row = rows.next()) {
            const auto &doc = static_cast<const DocumentRow &>(*row);
            QStringList parts;
            for (int l = 0; l < doc.lines.size(); ++l)
                parts << doc.lineField(l, doc.indexOf("PARTNO"));
            out << QString::number(doc.number) + ":" + doc.field("DOCUMENT") + ":" + parts.join(',')
                    + (doc.stage > 0 ? "@" + QString::number(doc.stage) : QString());
        }
        return out;
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->execStaging({ "INSERT INTO IQInvoices (DOCUMENT, DOCTYPE) VALUES ('B', 'G')",
                          "INSERT INTO IQInvoices (DOCUMENT, DOCTYPE) VALUES ('A', 'G')",
                          "INSERT INTO IQInvoices (DOCUMENT, DOCTYPE) VALUES ('C', 'G')",
                          "INSERT INTO IQInvoices (DOCUMENT, DOCTYPE) VALUES ('S1', 'S')",
                          "INSERT INTO IQInvItems (DOCUMENT, PARTNO) VALUES ('A', 'a2')",
                          "INSERT INTO IQInvItems (DOCUMENT, PARTNO) VALUES ('B', 'b1')",
                          "INSERT INTO IQInvItems (DOCUMENT, PARTNO) VALUES ('A', 'a1')",
                          "INSERT INTO IQInvItems (DOCUMENT, PARTNO) VALUES ('S1', 's1')" });
    }
    void cleanup() { ws.reset(); }

    void documents()
    {
        const std::unique_ptr<DocumentRows> rows = documents("G");
        QVERIFY(rows->open());
        QCOMPARE(rows->count(), qint64(3));
        QCOMPARE(read(*rows), (QStringList{ "1:A:a2,a1", "2:B:b1", "3:C:" }));
        QVERIFY(rows->error().isEmpty());
    }

    void stages()
    {
        std::vector<std::unique_ptr<DocumentRows>> parts;
        parts.push_back(documents("G"));
        parts.push_back(documents("S"));
        parts.push_back(documents("none"));
        StageRows rows(std::move(parts));
        QVERIFY(rows.open());
        QCOMPARE(rows.count(), qint64(4));
        QCOMPARE(read(rows), (QStringList{ "1:A:a2,a1", "2:B:b1", "3:C:", "4:S1:s1@1" }));
        QCOMPARE(rows.stage(), 2);
    }

    // A later stage that cannot be counted: the stages do not open.
    void failingStage()
    {
        std::vector<std::unique_ptr<DocumentRows>> parts;
        parts.push_back(documents("G"));
        parts.push_back(std::make_unique<DocumentRows>(TnData::instance().SalvernVPN, "SELECT * FROM Missing",
                                                       "SELECT COUNT(*) FROM Missing", "DocRecID", "LineRecID"));
        StageRows rows(std::move(parts));
        QVERIFY(!rows.open());
        QVERIFY(!rows.error().isEmpty());
    }
};

QTEST_MAIN(TestDocumentRows)
#include "tst_documentrows.moc"
