/*
 * Runs a login window without widgets: it reads the company databases from vcSettings, selects the
 * one this workstation used last, and turns a press of OK into an Outcome telling the window to
 * close or what to show. FormShow comes first, since it fills the list and sLastLogIn, which
 * loadPictures then uses as its key. btnOKClick stores the chosen database and hands over to
 * checkAndLogIn, which goes from blank fields through the login to the forced password changes.
 * Both readers share vcQuery1, so one must close it before the other starts.
 */
#include "loginwindowlogic.h"
#include "login/loginsequence.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "session/dialogseam.h"
#include <QDate>
#include <QRegularExpression>

namespace {
const QString kCommonModule = QStringLiteral("DataCMN");

// A date written year/month/day with "/", as the program writes dates.
QDate dateFromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,4})/(\\d{1,2})/(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDate();
    // Month 13 passes the pattern but makes an invalid QDate, which PasswordExpired counts as due,
    // just like text that is no date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}
}

void TLoginWindowLogic::FormShow()
{
    xReturn = "START";
    sDBDisplayName.clear();
    LoadSettings();
}

bool TLoginWindowLogic::LoadSettings()
{
    databases.clear();
    selectedIndex = -1;
    backgroundPicture.clear();
    logoPicture.clear();

    ReadQuery &query = TcData::instance().vcQuery1;
    query.close();
    query.clear();
    query.add("SELECT * FROM vcSettings WITH (NOLOCK)");
    query.add(" WHERE [Suite] = " + sfg_Quoted(gSuite));
    if (!gSvrCatCode.trimmed().isEmpty())
        query.add(" AND [SvrCatCode] = " + sfg_Quoted(gSvrCatCode));
    query.add(" ORDER BY [DisplaySeq] ");
    if (!query.open()) {
        // The error text is taken before close(), as the dialog comes after the query is closed.
        const QString error = query.lastError();
        query.close();
        sfg_ErrorDlg("900001", "SQL Error on Table: vcSettings\n" + error, kCommonModule, "LoadSettings");
        return false;
    }
    if (query.eof()) {
        query.close();
        sfg_ErrorDlg("900002", "There are NO Company/Branches Loaded on the System", kCommonModule, "LoadSettings");
        return false;
    }
    for (; !query.eof(); query.next())
        databases.append(query.text("DisplayName"));
    query.close();
    // The first database stays selected when the remembered name is empty or no longer in the
    // list.
    selectedIndex = 0;

    sLastLogIn = sfg_ReadSession_INIFile("DBDisplayName");
    if (!sLastLogIn.trimmed().isEmpty()) {
        for (int i = 0; i < databases.size(); ++i)
            if (databases[i].trimmed() == sLastLogIn.trimmed()) {
                selectedIndex = i;
                break;
            }
    }
    loadPictures();
    return true;
}

void TLoginWindowLogic::loadPictures()
{
    ReadQuery &query = TcData::instance().vcQuery1;
    query.close();
    query.clear();
    query.add("SELECT [Img01], [Img02] ");
    query.add(" FROM VCSettings WITH (NOLOCK) ");
    // Keyed by the last login, not by selectedIndex: if that name matches no row, both pictures
    // stay empty although the first database is selected.
    query.add(" WHERE [DisplayName] = " + sfg_Quoted(sLastLogIn));
    if (!query.open()) {
        const QString error = query.lastError();
        query.close();
        sfg_ErrorDlg("999999", "SQL Error on Table: VCSettings :-\n" + error, "CMN999", "LoadSettings");
        return;
    }
    if (!query.eof()) {
        backgroundPicture = query.value("Img01").toByteArray();
        logoPicture = query.value("Img02").toByteArray();
    }
    query.close();
}

TLoginWindowLogic::Outcome TLoginWindowLogic::btnOKClick(const QString &xDatabase, const QString &xUserCode,
                                                         const QString &xUserPswd)
{
    dialogs().setCursor("BUSY");
    sDBDisplayName = xDatabase;
    const Outcome outcome = checkAndLogIn(xUserCode, xUserPswd);
    // A refused login leaves xReturn as it was, so a caller reads "OK" only after the whole
    // sequence has passed.
    if (outcome.close)
        xReturn = "OK";
    dialogs().setCursor("RESET");
    return outcome;
}

TLoginWindowLogic::Outcome TLoginWindowLogic::checkAndLogIn(const QString &xUserCode, const QString &xUserPswd)
{
    if (xUserCode.trimmed().isEmpty())
        return { false, true, "User Code Cannot be Blank", Focus::UserCode };
    if (xUserPswd.trimmed().isEmpty())
        return { false, true, "Please enter your Password", Focus::Password };
    if (sDBDisplayName.trimmed().isEmpty())
        return { false, true, "Select the Log-In Company", Focus::Database };
    if (!sli_VerifyDatabase(sDBDisplayName))
        return { false, true, "Selected Database has NOT Settings Defined", Focus::Database };
    // Reserved for the suite's own tools, whatever the password.
    if (xUserCode.trimmed() == "SYSTEM")
        return { false, true, "The SYSTEM user code is RESERVED", Focus::UserCode };
    if (!sli_LogIn(xUserCode, xUserPswd, gDBaseRecID, QString(), QString())) {
        // A wrong password is typed again; another refusal is of the user.
        const Focus retry = gErrorMsg == QLatin1String("Password INVALID") ? Focus::Password : Focus::UserCode;
        return { false, true, gErrorMsg, retry };
    }
    // The login itself has succeeded by now. If the change is not completed, the window stays open
    // without a message and the cursor goes to the user code.
    if (xUserPswd.trimmed() == sli_DefaultPassword() && !askNewPassword())
        return { false, false, QString(), Focus::UserCode };
    if (PasswordExpired() && !askNewPassword())
        return { false, false, QString(), Focus::UserCode };
    return { true, false, QString(), Focus::None };
}

bool TLoginWindowLogic::askNewPassword()
{
    // With no password window installed the change counts as refused, so a due password does not
    // get past OK.
    if (!changePassword)
        return false;
    // The password window is for typing: no hourglass over it.
    dialogs().setCursor("RESET");
    const bool changed = changePassword();
    dialogs().setCursor("BUSY");
    return changed;
}

bool TLoginWindowLogic::PasswordExpired()
{
    if (gAllowPswdExp != "Y")
        return false;
    const QDate changed = dateFromText(gPswdDate);
    if (!changed.isValid())
        return true;
    // Text compares like dates because the parts are zero-padded, year first; sfg_Date(0) must use
    // the same form. With 30 days allowed, a password changed on 1 June expires on 1 July and is
    // due from 2 July.
    const QString expiry = changed.addDays(gPswdExpDays).toString("yyyy/MM/dd");
    return expiry < sfg_Date(0);
}
