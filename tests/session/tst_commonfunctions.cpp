// The common routines that need no database.
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include "session/stringgrid.h"
#include "testsupport.h"
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {
// A plain in-memory grid for the grid routine.
class MemoryGrid : public StringGrid
{
public:
    // Runs parallel to coloured: both lists have the same length, so one row index serves both.
    QList<QStringList> rows;
    QList<bool> coloured;
    int rowCount() const override { return int(rows.size()); }
    void setRowCount(int n) override
    {
        // Rows go from the end, so the header in row 0 is the last to be dropped.
        while (rows.size() > n) {
            rows.removeLast();
            coloured.removeLast();
        }
        while (rows.size() < n) {
            // A new row gets two cells to match colCount(); setCell() writes into existing cells
            // and does not grow the row.
            rows.append(QStringList{ "", "" });
            coloured.append(false);
        }
    }
    int colCount() const override { return 2; }
    void setCell(int col, int row, const QString &text) override { rows[row][col] = text; }
    void resetRowColour(int row) override { coloured[row] = false; }
};
}

// QTest runs a slot once for each row of its _data twin. There is no init() here, so a test that
// depends on a session global sets it itself.
class TestCommonFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Refused text also gives 0, so from the result alone a caller can't tell it from a real zero.
    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("decimal") << "12.50" << 12.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        // A space on either side refuses the whole text: " 12" gives 0, not 12. Callers have to
        // trim first.
        QTest::newRow("leading space") << " 12" << 0.0;
        QTest::newRow("trailing space") << "12 " << 0.0;
        QTest::newRow("comma") << "1,5" << 0.0;
        QTest::newRow("exponent") << "1e3" << 0.0;
        QTest::newRow("plus sign") << "+5" << 0.0;
        QTest::newRow("thousands") << "1 000" << 0.0;
        // Made of allowed characters but no number: 0, never an exception.
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("inner minus") << "1-2" << 0.0;
        QTest::newRow("double minus") << "--1" << 0.0;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 only 0
        // passes.
        QCOMPARE(sfg_IsNumeric(text), expected);
    }

    void isNumericIgnoresLocale()
    {
        // German writes the decimal sign as a comma, so a routine using the default locale would
        // turn 1234.5 into text with a comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(sfg_IsNumeric("12.5"), 12.5);
        QCOMPARE(sfg_NumText(1234.5), QString("1234.5"));
        // The default locale belongs to the whole process; later tests need it back at C.
        QLocale::setDefault(QLocale::c());
    }

    void roundTo_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // The nearest double to 1.005 is slightly below it, so this is no tie and two places give
        // 1.00, not 1.01.
        QTest::newRow("1.005 is stored below") << 2 << 1.005 << 1.0;
        // A true tie goes to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
        QTest::newRow("half to even down") << 0 << 2.5 << 2.0;
        QTest::newRow("half to even up") << 0 << 3.5 << 4.0;
        // The sign of the decimals doesn't matter: -2 rounds to two places just as 2 does.
        QTest::newRow("negative decimals") << -2 << 1.234 << 1.23;
        QTest::newRow("2.675 is stored below") << 2 << 2.675 << 2.67;
        // 0.125 is one eighth and stored exactly, so it is a real tie: 0.12 wins over 0.13 because
        // 2 is even. In the same way 0.375 becomes 0.38.
        QTest::newRow("0.125 exact tie") << 2 << 0.125 << 0.12;
        QTest::newRow("0.375 exact tie") << 2 << 0.375 << 0.38;
        QTest::newRow("negative tie") << 2 << -0.125 << -0.12;
        // At 25 places there is nothing left to round, and the value has to come back unchanged.
        QTest::newRow("more than 20 places") << 25 << 1.5 << 1.5;
    }
    void roundTo()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(sfg_RoundTo(decimals, value), expected);
    }

    void numText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("decimal") << 12.5 << "12.5";
        QTest::newRow("two places") << 1234.56 << "1234.56";
        QTest::newRow("negative") << -3.25 << "-3.25";
        // The sum is stored as 0.30000000000000004. Fifteen significant digits drop the tail,
        // which leaves 0.3.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
        // Very small and very large values are written out in full; an exponent form such as 1e-05
        // would fail here.
        QTest::newRow("small") << 0.00001 << "0.00001";
        QTest::newRow("large") << 1e20 << "100000000000000000000";
    }
    void numText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(sfg_NumText(value), expected);
    }

    void stripping_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code keep spaces") << "code-Y" << "001 - Main Branch" << "001";
        // "N" also removes spaces inside the code: "0 01 " before the dash becomes "001". With "Y"
        // only the outer ones are seen to go.
        QTest::newRow("code drop spaces") << "code-N" << "0 01 - X" << "001";
        // Without a dash the whole text is the code, trimmed.
        QTest::newRow("code no dash") << "code-Y" << " ABC " << "ABC";
        // The cut is at the first blank, which leaves the date of a date and time.
        QTest::newRow("code-space datetime") << "codespace" << "2024/03/05 10:11:12" << "2024/03/05";
        QTest::newRow("code-space none") << "codespace" << "ABC\t" << "ABC";
        QTest::newRow("space") << "space" << " a b\tc\r\n" << "abc";
        QTest::newRow("padl short") << "padl" << "7" << "007";
        // Padding only lengthens: text already longer than 3 is not cut.
        QTest::newRow("padl long") << "padl" << "1234" << "1234";
    }
    void stripping()
    {
        QFETCH(QString, routine);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        if (routine == "code-Y")
            got = sfg_StripCode(input, "-", "Y");
        else if (routine == "code-N")
            got = sfg_StripCode(input, "-", "N");
        else if (routine == "codespace")
            got = sfg_StripCodeSpace(input);
        else if (routine == "space")
            got = sfg_StripSpace(input);
        else
            got = sfg_PADL(input, '0', 3);
        // A routine name that matches none of the branches has run sfg_PADL.
        QCOMPARE(got, expected);
    }

    void clearGrid_data()
    {
        QTest::addColumn<bool>("totals");
        QTest::addColumn<int>("rowsLeft");
        // Two rows are the header and one blank row; a totals row makes it three.
        QTest::newRow("plain") << false << 2;
        QTest::newRow("totals row") << true << 3;
    }
    void clearGrid()
    {
        QFETCH(bool, totals);
        QFETCH(int, rowsLeft);
        MemoryGrid grid;
        // Six rows are more than either case leaves, so the routine must both shrink the grid and
        // blank what remains.
        grid.setRowCount(6);
        for (int r = 0; r < 6; ++r) {
            grid.rows[r] = QStringList{ QString("a%1").arg(r), QString("b%1").arg(r) };
            grid.coloured[r] = true;
        }
        sfg_ClearGrid(grid, totals, false);
        // The row count is checked first because the loop below indexes up to rowsLeft.
        QCOMPARE(grid.rowCount(), rowsLeft);
        QCOMPARE(grid.rows[0], QStringList({ "a0", "b0" }));   // the header stays
        for (int r = 1; r < rowsLeft; ++r) {
            QCOMPARE(grid.rows[r], QStringList({ "", "" }));
            QVERIFY(!grid.coloured[r]);
        }
    }

    void quoted()
    {
        // The inner quote is doubled and the outer pair added, so the result can stand in a
        // statement as a literal.
        QCOMPARE(sfg_Quoted("O'Brien"), QString("'O''Brien'"));
        QCOMPARE(sfg_Quoted(""), QString("''"));
    }

    void addSQL()
    {
        // The old entry shows the difference between the modes: "ADD" keeps it, "NEW" throws it
        // away.
        gSQL = QStringList{ "old ;" };
        sfg_AddSQL("INSERT A", "ADD");
        // The routine adds the closing " ;" itself; callers pass the statement without it.
        QCOMPARE(gSQL, QStringList({ "old ;", "INSERT A ;" }));
        // The mode is compared without regard to case, so "nEw" still replaces the buffer.
        sfg_AddSQL("INSERT B", "nEw");
        QCOMPARE(gSQL, QStringList({ "INSERT B ;" }));
        // A mode that isn't "NEW" appends, even an unknown word.
        sfg_AddSQL("INSERT C", "anything");
        QCOMPARE(gSQL.size(), 2);
        sfg_ClearSQL();
        QVERIFY(gSQL.isEmpty());
    }

    void resetParamFields()
    {
        // Sets a low and a high numbered field of each kind, so a reset that stops partway along
        // the numbers is noticed.
        auto fill = [] {
            gSParam1 = gSParam15 = "x";
            gIParam1 = gIParam12 = 5;
            gDParam1 = gDParam12 = 2.5;
            gBParam1 = gBParam6 = true;
        };
        fill();
        // An unknown letter resets nothing and raises no error.
        sfg_ResetParamFields("X");
        QCOMPARE(gSParam15, QString("x"));
        QCOMPARE(gIParam12, 5);
        // One letter resets one kind: the integers go to 0 while the strings and doubles keep
        // their values.
        sfg_ResetParamFields("I");
        QCOMPARE(gIParam1, 0);
        QCOMPARE(gIParam12, 0);
        QCOMPARE(gSParam1, QString("x"));
        QCOMPARE(gDParam1, 2.5);
        sfg_ResetParamFields("");
        QVERIFY(gSParam1.isEmpty() && gSParam15.isEmpty());
        QCOMPARE(gDParam12, 0.0);
        QVERIFY(!gBParam1 && !gBParam6);
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("expected");
        // Minor and release are padded to at least two digits, the major number is not: 3, 5, 7
        // gives 3.05.07. A release of 100 keeps all its digits.
        QTest::newRow("padded") << 3 << 5 << 7 << "3.05.07";
        QTest::newRow("three digits") << 14 << 12 << 100 << "14.12.100";
        QTest::newRow("program") << 14 << 8 << 41 << "14.08.41";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(QString, expected);
        QCOMPARE(sm_VersionText(major, minor, release), expected);
    }

    void workstationIdentity()
    {
        QVERIFY(sm_GetPCName().size() <= 20);
        QVERIFY(QRegularExpression("^\\d+\\.\\d\\d+\\.\\d\\d+$").match(sm_Version()).hasMatch());
        QVERIFY(QRegularExpression("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$").match(sfg_Time()).hasMatch());
    }

    void initGlobalVars()
    {
        // Both globals start with values that initialisation has to replace.
        gSessionKEY = "Other";
        gSQL = QStringList{ "x ;" };
        // Nothing else is called before the checks, so constructing TestHome is what sets the
        // globals and makes the folders.
        TestHome home;
        QCOMPARE(gEXEPath, home.path());
        // The folder name is added directly, so home.path() has to end in a separator.
        for (const char *sub : { "TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session" })
            QVERIFY2(QDir(home.path() + sub).exists(), sub);
        QCOMPARE(gSQLPath, home.path() + "SQL/");
        QVERIFY(QDir(gTempPath).exists());
        QCOMPARE(gDBConnector, QString("SQLOLEDB.1"));
        QCOMPARE(gCmnConnector, QString("SQLOLEDB.1"));
        QCOMPARE(gLocConnector, QString("SQLOLEDB.1"));
        QCOMPARE(gSessionKEY, QString("Default"));
        QVERIFY(gSQL.isEmpty());
        QCOMPARE(grdForms.rowCount(), 2);
        QCOMPARE(gVersion, sm_Version());
    }

    void errorDialogConsumesErrorFields()
    {
        ScopedRecorder rec;
        gErrorMsg = "kept for the caller";
        // Not empty but blank: the dialog has to treat it as no comment at all.
        gErrorComment = "  ";
        gErrorLogMsg = "log line";
        gSParam3 = "slot";
        // The window shows the text passed in, not gErrorMsg, yet the call clears gErrorMsg,
        // gErrorLogMsg and gSParam3.
        sfg_ErrorDlg("999999", "Message", "PRG", "Routine");
        QCOMPARE(rec.entries.size(), 1);
        const auto e = rec.last();
        QCOMPARE(e.errorNo, QString("999999"));
        QCOMPARE(e.text, QString("Message"));
        QVERIFY(e.comment.isEmpty());   // blank comment: the short window
        QCOMPARE(e.logMessage, QString("log line"));
        QVERIFY(gErrorMsg.isEmpty());
        QVERIFY(gErrorLogMsg.isEmpty());
        QVERIFY(gSParam3.isEmpty());

        gErrorComment = "Try again";
        sfg_ErrorDlg("1", "Second", "PRG", "Routine");
        QVERIFY(rec.last().logMessage.isEmpty());   // shown once only
        QCOMPARE(rec.last().comment, QString("Try again"));
        QVERIFY(gErrorComment.isEmpty());
    }

    void errorReferenceThatIsNoNumberShowsCallersMessage()
    {
        ScopedRecorder rec;
        // An "&" followed by a number asks for a stored message. "12a" is no number, so the
        // caller's text stands, and the single entry shows that no failed lookup was reported.
        sfg_ErrorDlg("&12a", "Caller's text", "PRG", "Routine");
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().errorNo, QString("&12a"));
        QCOMPARE(rec.last().text, QString("Caller's text"));
    }

    void questionAndMessageGoThroughSeam()
    {
        ScopedRecorder rec;
        // Answers are used up in order; the third question finds none left and gets false.
        rec.answers = { true, false };
        QVERIFY(sfg_QuestionDlg("Title", "Sure?"));
        QVERIFY(!sfg_QuestionDlg("Title", "Sure?"));
        QVERIFY(!sfg_QuestionDlg("Title", "Sure?"));   // default answer
        sfg_MessageDlg("Done", 2000);
        QCOMPARE(rec.last().kind, QString("message"));
        QCOMPARE(rec.last().number, 2000);
        sfg_AccessDlg("E1", "PRG", "Routine", 3);
        QCOMPARE(rec.last().kind, QString("access"));
        QCOMPARE(rec.last().number, 3);
    }
};

// The guiless main creates no GUI application, so dialogs have to end in the recorder, not in a
// window. The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCommonFunctions)
#include "tst_commonfunctions.moc"
