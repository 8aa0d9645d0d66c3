/*
 * Holds the session's common routines: setting up the global state, cleaning codes and numbers,
 * collecting SQL text and showing windows. sfg_InitGlobalVars fills the paths and the version that
 * other code reads, so it has to run before them, and after sfg_SetProgramFolder when a folder is
 * given. The text and number helpers work on their arguments alone, while the window routines go
 * through dialogs(). Error texts travel in globals: a caller fills the comment and the log
 * message, and sfg_ErrorDlg shows and clears them.
 */
#include "commonfunctions.h"
#include "dialogseam.h"
#include "sessionstate.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTime>
#include <cfenv>
#include <cmath>

namespace {
// Empty means that none was set: sfg_InitGlobalVars then takes the application's folder, or the
// current one when there is no application object.
QString g_programFolder;

// The category test adds the control characters from 127 to 159 to those below 32. A no-break
// space is neither and stays in the text.
bool isSpaceOrControl(QChar c) { return c == QChar(' ') || c.unicode() < 32 || c.category() == QChar::Other_Control; }

QString trimSpaceAndControl(const QString &s)
{
    // The kept part runs from b up to but not including e. In a text of blanks alone the two meet,
    // and the result is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && isSpaceOrControl(s[b]))
        ++b;
    while (e > b && isSpaceOrControl(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}
}

// Only stores the folder; the paths change at the next sfg_InitGlobalVars.
void sfg_SetProgramFolder(const QString &folder) { g_programFolder = folder; }

void sfg_InitGlobalVars()
{
    QString folder = g_programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // cleanPath drops a trailing separator except at the root, hence the test below. The paths are
    // built by plain appending, so gEXEPath has to end in exactly one.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith('/'))
        folder += '/';
    gEXEPath = folder;
    gEXEName = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                            : QString("iqconvert");

    gPCName = sm_GetPCName();
    gVersion = sm_Version();

    gDBConnector = gCmnConnector = gLocConnector = "SQLOLEDB.1";

    gErrorLogMsg.clear();
    gSvrCatCode.clear();
    gSessionKEY = "Default";

    // The folder names are the ones created below: on this platform file names
    // are case-sensitive, so the temporary folder is "TEMP" in both places.
    gTempPath = gEXEPath + "TEMP/";
    gSQLPath = gEXEPath + "SQL/";
    gLogPath = gEXEPath + "LOGS/";
    gPDFPath = gEXEPath + "PDF/";

    gSQL.clear();
    gSQL2.clear();
    grdForms.reset();

    for (const char *sub : { "TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session" }) {
        const QString path = gEXEPath + sub;
        if (!QFileInfo(path).isDir())
            QDir().mkdir(path);   // one level; a failure shows where the folder is used
    }
}

// The database server's date moved by xAddDays, which may be negative: 2024/02/28 with 2 gives
// 2024/03/01. Empty when the server's date cannot be read, so callers must check before putting it
// in a statement.
QString sfg_Date(int xAddDays)
{
    const QString server = sfg_GetServerDate();
    QDate d = QDate::fromString(server, "yyyy/MM/dd");
    if (!d.isValid()) {
        // The server date could not be read: the "SFG-007" window was shown.
        return QString();
    }
    if (xAddDays != 0)
        d = d.addDays(xAddDays);
    return QString("%1/%2/%3")
        .arg(d.year(), 4, 10, QChar('0'))
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

// Unlike sfg_Date, this reads the clock of the computer the program runs on.
QString sfg_Time() { return QTime::currentTime().toString("HH:mm:ss"); }

// Cuts the text before the first xCheckChar, of which only the first character counts, then trims
// it. "AB 12-Shop" with "-" gives "AB 12", and "AB12" when xKeepSpace is "N". An empty xCheckChar
// cuts nothing.
QString sfg_StripCode(const QString &xString, const QString &xCheckChar, const QString &xKeepSpace)
{
    const QChar stop = xCheckChar.isEmpty() ? QChar() : xCheckChar[0];
    const bool drop = xKeepSpace == "N";
    QString out;
    out.reserve(xString.size());
    for (QChar c : xString) {
        if (!xCheckChar.isEmpty() && c == stop)
            break;
        if (drop && isSpaceOrControl(c))
            continue;
        out += c;
    }
    return trimSpaceAndControl(out);
}

// The part before the first space: "D01 Sales" gives "D01". A text that starts with a space gives
// an empty code.
QString sfg_StripCodeSpace(const QString &xString)
{
    const qsizetype sp = xString.indexOf(' ');
    return sfg_StripSpace(sp >= 0 ? xString.left(sp) : xString);
}

QString sfg_StripSpace(const QString &xString)
{
    QString out;
    out.reserve(xString.size());
    for (QChar c : xString)
        if (!isSpaceOrControl(c))
            out += c;
    return out;
}

// Never shortens: "7" to length 2 with '0' gives "07", while "123" stays as it is.
QString sfg_PADL(const QString &xString, QChar xChar, int xLength)
{
    if (xString.size() >= xLength)
        return xString;
    return QString(xLength - xString.size(), xChar) + xString;
}

// Returns the number itself, not a yes or no, so a result of 0 can mean zero or no number. "-.5"
// gives -0.5; "1,234", "+5" and " 12" give 0, because a comma, a plus sign or a space fails the
// character check.
double sfg_IsNumeric(const QString &xString)
{
    if (xString.trimmed().isEmpty())
        return 0;
    // isDigit also accepts the digits of other scripts, so the range is limited to ASCII.
    for (QChar c : xString)
        if (!(c.isDigit() && c.unicode() < 128) && c != QChar('.') && c != QChar('-'))
            return 0;
    // Only digits, "." and "-" are left; text of those that is still no number
    // (1.2.3, "-", ".", 1-2) counts as any other non-number.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(xString).hasMatch())
        return 0;
    bool ok = false;
    // The C locale keeps "." as the decimal point whatever the system's settings.
    const double v = QLocale::c().toDouble(xString, &ok);
    return ok ? v : 0;
}

// Rounds to xDecimal places, whose sign is ignored. Ties go to the even digit: 2.5 to 0 places
// gives 2, 3.5 gives 4, and 0.125 to 2 places gives 0.12.
double sfg_RoundTo(int xDecimal, double xValue)
{
    // More than 20 places cannot be represented; take 20 rather than abort a run.
    const int n = std::min(std::abs(xDecimal), 20);
    const long double scale = powl(10.0L, n);
    const long double scaled = static_cast<long double>(xValue) * scale;
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);   // ties go to the even neighbour
    const long double rounded = nearbyintl(scaled);
    // The rounding mode outlasts this call, so the caller's is put back before the division and
    // any later arithmetic.
    std::fesetround(oldMode);
    return static_cast<double>(rounded / scale);
}

// Number text for a statement. Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3". Infinities
// and NaN become "0", as does negative zero, which would otherwise print with a sign.
QString sfg_NumText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    if (text.contains('e')) {
        // No exponent form: integer and decimal columns refuse it. Write the
        // same 15 significant digits out in full.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        // For 0.00001234 the exponent is -5, so 19 decimals hold 15 significant digits, and
        // trimming leaves "0.00001234". For 1e15 it is 15, which gives 0 decimals.
        const int decimals = std::max(0, 14 - exponent);
        text = QString::number(value, 'f', decimals);
        // Zeros are cut only after a decimal point; without this test 1000000000000000 would
        // shrink to 1.
        if (text.contains('.')) {
            while (text.endsWith('0'))
                text.chop(1);
            if (text.endsWith('.'))
                text.chop(1);
        }
    }
    return text;
}

void sfg_ClearSQL() { gSQL.clear(); }

// "NEW" in any case starts the list afresh; any other xFunction adds to it. The result is always
// true.
bool sfg_AddSQL(const QString &xSQL, const QString &xFunction)
{
    if (xFunction.toUpper() == "NEW")
        gSQL.clear();
    gSQL.append(xSQL + " ;");
    return true;
}

// An empty xType clears all four groups. Otherwise it must be exactly "S", "I", "D" or "B";
// another value, also in lower case, clears nothing.
void sfg_ResetParamFields(const QString &xType)
{
    const bool all = xType.isEmpty();
    if (all || xType == "S") {
        for (QString *s : { &gSParam1, &gSParam2, &gSParam3, &gSParam4, &gSParam5, &gSParam6, &gSParam7,
                            &gSParam8, &gSParam9, &gSParam10, &gSParam11, &gSParam12, &gSParam13,
                            &gSParam14, &gSParam15 })
            s->clear();
    }
    if (all || xType == "I") {
        for (int *i : { &gIParam1, &gIParam2, &gIParam3, &gIParam4, &gIParam5, &gIParam6, &gIParam7,
                        &gIParam8, &gIParam9, &gIParam10, &gIParam11, &gIParam12 })
            *i = 0;
    }
    if (all || xType == "D") {
        for (double *d : { &gDParam1, &gDParam2, &gDParam3, &gDParam4, &gDParam5, &gDParam6, &gDParam7,
                           &gDParam8, &gDParam9, &gDParam10, &gDParam11, &gDParam12 })
            *d = 0;
    }
    if (all || xType == "B") {
        for (bool *b : { &gBParam1, &gBParam2, &gBParam3, &gBParam4, &gBParam5, &gBParam6 })
            *b = false;
    }
}

void sfg_ProcessMessages()
{
    // Only a program with windows has events to let through (the command
    // line and the tests of the logic run without).
    const QCoreApplication *app = QCoreApplication::instance();
    // The check by class name also holds for classes derived from QGuiApplication. Event handlers
    // run inside this call, so a caller's state can change before it returns.
    if (app && app->inherits("QGuiApplication"))
        QCoreApplication::processEvents();
}

void sfg_ErrorDlg(const QString &xErrorNo, const QString &xMessage, const QString &xPrgName,
                  const QString &xRoutine)
{
    // Showing an error wipes every parameter global, so a caller that still needs one must copy it
    // first.
    sfg_ResetParamFields(QString());

    QString message = xMessage;
    if (xErrorNo.startsWith('&')) {
        bool whole = false;
        // "&12" looks up message 12, which arrives in gErrorMsg; "&x" does not convert and keeps
        // xMessage.
        const int number = xErrorNo.mid(1).trimmed().toInt(&whole);
        // A reference that is no whole number shows the caller's message.
        if (whole && sfg_GetErrorMessage(number))
            message = gErrorMsg;
    }

    ErrorReport report;
    report.errorNo = xErrorNo;
    report.message = message;
    report.comment = gErrorComment.trimmed().isEmpty() ? QString() : gErrorComment;
    report.programName = xPrgName;
    report.routine = xRoutine;
    report.version = gVersion;
    if (!gErrorLogMsg.trimmed().isEmpty()) {
        report.logMessage = gErrorLogMsg;
        gErrorLogMsg.clear();
    }
    dialogs().showError(report);

    // Cleared once shown, so that the next error does not carry this one's texts. Code that wants
    // gErrorMsg to last sets it after this call, as BatchTarget::reportFailure does.
    gErrorMsg.clear();
    gErrorComment.clear();
    sfg_ProcessMessages();
}

void sfg_MessageDlg(const QString &sMessage, int xTimer)
{
    dialogs().showMessage(sMessage, xTimer);
    sfg_ProcessMessages();
}

void sfg_RefusalDlg(const QString &xForm, const QString &sMessage)
{
    dialogs().showRefusal(xForm, sMessage);
    sfg_ProcessMessages();
}

bool sfg_QuestionDlg(const QString &xTitle, const QString &xMessage)
{
    // The answer is kept before events run and returned afterwards.
    const bool answer = dialogs().askQuestion(xTitle, xMessage);
    sfg_ProcessMessages();
    return answer;
}

void sfg_AccessDlg(const QString &xErrorNo, const QString &xPrgName, const QString &xRoutine, int xLeft)
{
    dialogs().showAccessDenied(xErrorNo, xPrgName, xRoutine, xLeft);
}

QString sm_GetPCName() { return QSysInfo::machineHostName().left(20); }

// Minor and release are padded to two digits: 3, 7 and 12 give "3.07.12".
QString sm_VersionText(int major, int minor, int release)
{
    return QString::number(major) + "." + sfg_PADL(QString::number(minor), '0', 2) + "."
        + sfg_PADL(QString::number(release), '0', 2);
}

QString sm_Version()
{
    // The program's version comes from the build (the project version).
    return sm_VersionText(IQC_VERSION_MAJOR, IQC_VERSION_MINOR, IQC_VERSION_PATCH);
}

