// Composing a text message from its template, checking a cell number and
// reading the gateway's answer.
#include "loginfixture.h"
#include "messaging/syscomms.h"
#include "messaging/syssendsms.h"
#include "login/sessionview.h"
#include "messaging/sysjsonparser.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QRegularExpression>
#include <QTest>

// Checks the text functions around a message, without a gateway or a company connection. Message
// composition works on the shared syssms_ variables, so those tests call syssms_Init() first, fill
// in the fields and then compose. The phone number check and the tag reader take all their input
// as arguments and need no such preparation. Most cases are tables of input and exact expected
// text, in which blanks count.
class TestSmsComposition : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    // Once for all the tests is enough, since they only read from the fixture. It is needed for
    // the date, which must not be the machine's own.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        LoginFixture::setUp(home->path());   // the server's date: 2024/03/05
    }
    void cleanupTestCase()
    {
        LoginFixture::tearDown();
        home.reset();
    }

    // Fields are given as "Name=value;Name=value" (AccName, Account, Amount,
    // Balance, OTP, RefNo, DocNo, Details, TranDate, User).
    void makeMessage_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("expected");

        // The capital H becomes small and the name gets a blank on each side, so the template's
        // own blank makes two before "Thandi" and one stands before "!".
        QTest::newRow("greeting") << "Hello @AccName#!" << "AccName=Thandi" << "hello  Thandi !";
        QTest::newRow("ampersand") << "Fish & Chips" << "" << "Fish n Chips";
        QTest::newRow("every capital H, values too")
            << "HAPPY BIRTHDAY @AccName#" << "AccName=HENDRIK" << "hAPPY BIRThDAY  hENDRIK ";
        QTest::newRow("amount with two decimals") << "Paid @Amount#" << "Amount=12.5" << "Paid  12.50 ";
        QTest::newRow("negative balance") << "Owing @Balance#" << "Balance=-3" << "Owing  -3.00 ";
        // An amount that was not set is still printed, as 0.00, rather than left out.
        QTest::newRow("no amount") << "@Amount#" << "" << " 0.00 ";
        // Nine significant digits are needed here. A conversion that keeps six would lose the
        // cents or switch to exponent form.
        QTest::newRow("large amount keeps its cents")
            << "@Amount#" << "Amount=1234567.891" << " 1234567.89 ";
        QTest::newRow("amount in the hundred millions")
            << "@Amount#" << "Amount=123456789.5" << " 123456789.50 ";
        QTest::newRow("password") << "Your PIN is @OTP#." << "OTP=4821" << "Your PIN is  4821 .";
        QTest::newRow("every place of a tag") << "@User#/@User#" << "User=DEMO" << " DEMO / DEMO ";
        QTest::newRow("tags are case-sensitive") << "@accname# @AccName#" << "AccName=Ann" << "@accname#  Ann ";
        // Replacement goes through the template once. The name's value looks like a tag but stays
        // as text, while the real @Amount# after it becomes 1.00. Replacing tag after tag over the
        // whole text would fill in both.
        QTest::newRow("a value is not searched again")
            << "@AccName# @Amount#" << "AccName=@Amount#;Amount=1" << " @Amount#   1.00 ";
        // Account and TranDate keep their own blanks, so two stand on each side; RefNo, DocNo and
        // Details are trimmed first and have one. The inner blank of "x y" stays.
        QTest::newRow("only some values are trimmed")
            << "@Account#|@RefNo#|@DocNo#|@Details#|@TranDate#"
            << "Account= A1 ;RefNo= R1 ;DocNo= D1 ;Details= x y ;TranDate= 1990/01/02 "
            << "  A1  | R1 | D1 | x y |  1990/01/02  ";
        QTest::newRow("today") << "On @CurrDate#" << "" << "On  2024/03/05 ";
        QTest::newRow("unknown tag stays") << "@Nothing# here" << "" << "@Nothing# here";
        QTest::newRow("empty") << "" << "" << "";
    }
    void makeMessage()
    {
        QFETCH(QString, templ);
        QFETCH(QString, fields);
        QFETCH(QString, expected);
        SessionView session;
        session.userCode = "OPERATOR";
        // Resets what the previous row left behind; "no amount" relies on it, since an earlier row
        // set 12.5. It also takes the user from the session, which a "User=" field may then
        // replace.
        syssms_Init(session);
        QCOMPARE(syssms_User, QString("OPERATOR"));
        // A value cannot contain ";" but may contain "=", as only the first one splits the name
        // off. An empty list of fields gives no turns of the loop.
        for (const QString &field : fields.split(';', Qt::SkipEmptyParts)) {
            const QString name = field.section('=', 0, 0), value = field.section('=', 1);
            // A name not listed in this chain fails the test, so a misspelt field in the table is
            // not passed over in silence.
            if (name == "AccName")
                syssms_AccName = value;
            else if (name == "Account")
                syssms_Account = value;
            else if (name == "Amount")
                syssms_Amount = value.toDouble();
            else if (name == "Balance")
                syssms_Balance = value.toDouble();
            else if (name == "OTP")
                syssms_OTP = value.toInt();
            else if (name == "RefNo")
                syssms_RefNo = value;
            else if (name == "DocNo")
                syssms_DocNo = value;
            else if (name == "Details")
                syssms_Details = value;
            else if (name == "TranDate")
                syssms_TranDate = value;
            else if (name == "User")
                syssms_User = value;
            else
                QFAIL(qPrintable("unknown field " + name));
        }
        QCOMPARE(syssms_Make_Message(templ), expected);
    }

    // "@CurrDate#" is not mistaken for the start of "@CurrDateTime#".
    void dateAndTime()
    {
        syssms_Init(SessionView());
        const QString text = syssms_Make_Message("@CurrDateTime#|@CurrDate#");
        // The time is matched by its form only, while the date must be the fixture's.
        QVERIFY2(QRegularExpression("^ 2024/03/05 \\d\\d:\\d\\d:\\d\\d \\| 2024/03/05 $").match(text).hasMatch(),
                 qPrintable(text));
    }

    // The accepted form is ten digits in groups of 3, 3 and 4, with the area code optionally in
    // parentheses and at most one separator between groups.
    void validatePhoneNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ten digits") << "0825551234" << true;
        QTest::newRow("area code in parentheses") << "(082)5551234" << true;
        QTest::newRow("parentheses and hyphen") << "(082)555-1234" << true;
        QTest::newRow("hyphens") << "082-555-1234" << true;
        QTest::newRow("full stops") << "082.555.1234" << true;
        // U+25CF, a filled circle, counts as a separator like the hyphen and the full stop. The en
        // dash further down does not.
        QTest::newRow("dots") << "082\u25CF555\u25CF1234" << true;
        QTest::newRow("one separator") << "082555-1234" << true;
        QTest::newRow("international prefix") << "+27825551234" << false;
        QTest::newRow("blanks between the groups") << "082 555 1234" << false;
        QTest::newRow("blank around") << " 0825551234" << false;
        QTest::newRow("nine digits") << "082555123" << false;
        QTest::newRow("eleven digits") << "08255512345" << false;
        // In a regular expression "$" also matches before a final line end, so the check has to
        // cover the whole text to refuse this.
        QTest::newRow("line end after it") << "0825551234\n" << false;
        QTest::newRow("other dash") << "082\u2013555\u20131234" << false;
        // The same number, 0825551234, in Arabic-Indic digits. A test for any Unicode digit would
        // let it through.
        QTest::newRow("other digits") << "\u0660\u0668\u0662\u0665\u0665\u0665\u0661\u0662\u0663\u0664" << false;
        QTest::newRow("two separators in a row") << "082--555-1234" << false;
        QTest::newRow("letters") << "082555ABCD" << false;
        QTest::newRow("empty") << "" << false;
    }
    void validatePhoneNumber()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(sysc_ValidatePhoneNumber(number), valid);
    }

    // The result is always text. A missing tag, a null and a document that cannot be read all give
    // an empty one, so a caller cannot tell them apart.
    void parseTag_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "{\"status\":1,\"message\":\"ok\"}" << "status" << "1";
        QTest::newRow("text") << "{\"status\":\"1\"}" << "status" << "1";
        QTest::newRow("zero") << "{\"status\":0}" << "status" << "0";
        // The number keeps its spelling; going through a double would turn 1.0 into 1.
        QTest::newRow("number as written") << "{\"status\":1.0}" << "status" << "1.0";
        QTest::newRow("exponent") << "{\"status\":-1e2}" << "status" << "-1e2";
        QTest::newRow("true") << "{\"ok\":true}" << "ok" << "True";
        QTest::newRow("false") << "{\"ok\":false}" << "ok" << "False";
        QTest::newRow("null") << "{\"details\":null}" << "details" << "";
        QTest::newRow("array") << "{\"details\":[\"a\",\"b\"]}" << "details" << "[\"a\",\"b\"]";
        QTest::newRow("exact name only") << "{\"Status\":1}" << "status" << "";
        QTest::newRow("first of two") << "{\"status\":\"1\",\"status\":\"0\"}" << "status" << "1";
        QTest::newRow("top level only") << "{\"data\":{\"status\":1}}" << "status" << "";
        // The nested object has to be skipped as a whole, with its own "status" of 1 and the array
        // inside it, before the outer "0" is found.
        QTest::newRow("after a nested object") << "{\"data\":{\"status\":1,\"x\":[{}]},\"status\":\"0\"}" << "status"
                                               << "0";
        // The message text contains what looks like "status":1, but its quotes are escaped. A
        // plain search for the name would return 1 instead of 2.
        QTest::newRow("quotes and commas in a text")
            << "{\"message\":\"a\\\",\\\"status\\\":1,}\",\"status\":2}" << "status" << "2";
        QTest::newRow("escaped text") << "{\"message\":\"line\\nnext \\u0041\"}" << "message" << "line\nnext A";
        QTest::newRow("blanks around") << " { \"status\" : 1 , \"message\" : \"x\" } " << "message" << "x";
        // The é is outside ASCII and comes back as a question mark.
        QTest::newRow("other characters read as ASCII") << "{\"message\":\"Envoy\u00e9\"}" << "message"
                                                        << "Envoy?";
        QTest::newRow("missing") << "{\"message\":\"x\"}" << "status" << "";
        QTest::newRow("array document") << "[1,2]" << "status" << "";
        QTest::newRow("not JSON") << "<html>busy</html>" << "status" << "";
        // The status stands complete before the break, yet nothing is returned: the document must
        // be whole for any value to count.
        QTest::newRow("cut short") << "{\"status\":1" << "status" << "";
        QTest::newRow("empty") << "" << "status" << "";
    }
    void parseTag()
    {
        QFETCH(QString, json);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QCOMPARE(sj_Parse_Tag(json, tag), value);
    }
};

// Defines a main() of its own, so this test is built as a separate program from the other one.
QTEST_GUILESS_MAIN(TestSmsComposition)
#include "tst_smscomposition.moc"
