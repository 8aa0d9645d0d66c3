/*
 * Turns the message rows configured for a transaction type into text messages and sends them one
 * number at a time. The caller runs syssms_Init, fills the syssms_ globals and calls
 * syssms_SendSMS, which composes syssms_Message from each row's templates and picks the recipients
 * by the row's kind. Each number then passes through sendTo, which hands it to sysc_SendSMS and
 * counts the outcome in syssms_Tally. The globals and the shared queries hold one send at a time,
 * so a second send must not start inside the first.
 */
#include "syssendsms.h"
#include "syscomms.h"
#include "login/reportedquery.h"
#include "login/sessionview.h"
#include "platform/readquery.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include <QList>
#include <QStringList>

namespace {
const QString kDataModule = QStringLiteral("DataSLV");

QString q(const QString &v) { return sfg_Quoted(v); }

// An amount with two decimals: "12.50", "-3.00", "1234567.89".
QString amountText(double value)
{
    QString text = QString::number(value, 'f', 2);
    // A small negative amount rounds to a signed zero: -0.004 gives "-0.00", which a customer
    // should not see.
    if (text == "-0.00")
        text = "0.00";
    return text.trimmed();
}

// One piece of a message: template text still to be searched for tags, or a
// value already put in (never searched again).
struct Piece
{
    QString text;
    bool filled;
};

// Splits each unfilled piece at the tag and puts the value, with a blank on either side, between
// the parts. "Dear @AccName#, thanks" with Smith becomes "Dear ", " Smith " and ", thanks". Only
// the middle piece is marked filled, so a value that itself contains "@OTP#" stays as it is.
void fillTag(QList<Piece> &pieces, const QString &tag, const QString &value)
{
    QList<Piece> out;
    for (const Piece &piece : pieces) {
        if (piece.filled || !piece.text.contains(tag)) {
            out.append(piece);
            continue;
        }
        const QStringList parts = piece.text.split(tag);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // A split at n tags gives n + 1 parts, so a value goes before each part but the first.
            // Empty parts, as from a tag at either end, are dropped without losing the value.
            if (i > 0)
                out.append({ " " + value + " ", true });
            if (!parts[i].isEmpty())
                out.append({ parts[i], false });
        }
    }
    pieces = out;
}

// Counts the outcome of one message.
void tally(SmsOutcome outcome)
{
    switch (outcome) {
    case SmsOutcome::Sent:
    case SmsOutcome::DryRun:
        ++syssms_Tally.sent;
        break;
    case SmsOutcome::NotConfigured:
        ++syssms_Tally.notConfigured;
        break;
    case SmsOutcome::InvalidNumber:
        ++syssms_Tally.invalidNumber;
        break;
    case SmsOutcome::Refused:
        ++syssms_Tally.refused;
        break;
    case SmsOutcome::TimedOut:
        ++syssms_Tally.timedOut;
        break;
    // sysc_SendSMS sets another outcome on each way out, so None is not expected here; it is
    // counted as failed so that no attempt goes missing from the tally.
    case SmsOutcome::Failed:
    case SmsOutcome::None:
        ++syssms_Tally.failed;
        break;
    }
}

// Sends the composed message to one number, unless the gateway has already
// timed out during this send.
void sendTo(const QString &cellNo)
{
    // One time-out stops the rest, so that a dead gateway costs a single wait and not one per
    // number. syssms_SendSMS resets the tally, so the next send tries again.
    if (syssms_Tally.timedOut > 0) {
        ++syssms_Tally.notAttempted;
        return;
    }
    // Must come before the fields are filled. It also clears the sender, so sysc_SendSMS applies
    // the default sender to each message.
    sysc_InitCommsFelds();
    sysc_TxTp = syssms_TxTp;
    sysc_Account = syssms_Account;
    sysc_CellNo = cellNo.trimmed();
    sysc_BodyHeader = syssms_Message;
    sysc_SendSMS();
    tally(sysc_Outcome);
    // Overwritten by each attempt, so after several numbers it tells of the last one only; the
    // tally covers them all.
    syssms_ReturnMsg = sysc_ReturnMsg;
}

// Runs a read; a database error shows its window (the table and the routine
// named) and gives false.
bool openOr(ReadQuery &query, const QStringList &lines, const QString &table, const QString &routine)
{
    return openReported(query, lines, { "999999", "SQL Error on Table: " + table + " :-", kDataModule, routine });
}

// Kinds "O" and "U": the users registered for the type with a cell number.
bool sendToUsers(const SessionView &session, const QString &kind)
{
    ReadQuery &query = TgData::instance().vQuery11;
    if (!openOr(query,
                { "SELECT T0.*, T1.CellNo ", " FROM SysUserSMS T0 WITH (NOLOCK) ", " INNER JOIN SysUser T1 WITH (NOLOCK) ",
                  " ON T0.UserCode = T1.UserCode ", " WHERE T0.CO = " + q(session.co), " AND T0.Branch = " + q(session.branch),
                  " AND T0.TxTp = " + q(syssms_TxTp), " AND T0.MsgType = " + q(kind), " AND T1.CellNo <> " + q("") },
                "SysUserSMS", "syssms_GetUsers"))
        return false;
    // The numbers are copied out and the shared query closed before the inserts and gateway calls,
    // so that neither runs with this read still open.
    QStringList numbers;
    for (; !query.eof(); query.next())
        numbers << query.text("CellNo");
    query.close();
    for (const QString &number : numbers) {
        if (number.trimmed().isEmpty())
            continue;
        // Tests the caller's syssms_MsgType, not the row's kind. The request is written before the
        // send and stays whatever the gateway answers.
        if (syssms_MsgType.trimmed() == "O")
            syssms_Create_OTP_Request(session, number);
        sendTo(number);
    }
    return true;
}

// Kinds "C" and "N": the customer's contacts flagged for transaction
// messages ("C") or for one-time passwords ("N"), in priority order.
bool sendToContacts(const SessionView &session, bool forPasswords)
{
    ReadQuery &query = TgData::instance().vQuery11;
    if (!openOr(query,
                { "SELECT Account, Title, Name, Surname, CellPhone, Status ", " FROM DEBContacts WITH (NOLOCK) ",
                  " WHERE CO = " + q(session.co), " AND Branch = " + q(session.debBranch), " AND Account = " + q(syssms_Account),
                  (forPasswords ? " AND SMSOTP = " : " AND SMSTxans = ") + q("Y"), " ORDER BY PrtySeq " },
                "DEBContacts", "sysc_SendSMS_By_TxTp"))
        return false;
    QStringList numbers;
    for (; !query.eof(); query.next())
        numbers << query.text("CellPhone");
    query.close();
    for (const QString &number : numbers) {
        // A blank number is treated differently by kind: for "N" it goes on to sendTo and counts
        // as an invalid number, for "C" it is skipped and not counted.
        if (forPasswords) {
            if (syssms_MsgType.trimmed() == "O")
                syssms_Create_OTP_Request(session, number);
            sendTo(number);   // a blank number is refused by the check of the number
        } else if (!number.trimmed().isEmpty()) {
            sendTo(number);
        }
    }
    return true;
}

// Kinds "C" and "N" of "VIP" types: the first member whose card or cell
// number is the account; always with a one-time-password request.
bool sendToVipMember(const SessionView &session, bool forPasswords)
{
    ReadQuery &query = TgData::instance().vQuery11;
    const QString account = q(syssms_Account);
    const QStringList lines = forPasswords
        ? QStringList{ "SELECT [Name], [CellNo] FROM POSVIPMembers WITH (NOLOCK)", " WHERE [VIPCardNo] = " + account,
                       " OR [CellNo] = " + account }
        : QStringList{ "SELECT Name, CellNo ", " FROM POSVIPMembers WITH (NOLOCK) ", " WHERE VIPCardNo = " + account,
                       " OR CellNo = " + account };
    if (!openOr(query, lines, "POSVIPMembers",
                forPasswords ? "syssms_Process_VIPMember_OTP" : "syssms_Process_VIPMember_SMS"))
        return false;
    // An account without a member is no error: true lets syssms_SendSMS go on to the next row, and
    // nothing is counted.
    if (query.eof()) {
        query.close();
        return true;
    }
    const QString number = query.text("CellNo");
    query.close();
    syssms_Create_OTP_Request(session, number);
    sendTo(number);
    return true;
}

// A copy of one configured row, so that vQuery10 can be closed before the first message goes out.
struct MessageRow
{
    QString kind, header, trailer;
};
}

void syssms_Init(const SessionView &session)
{
    // syssms_Tally is left alone here; syssms_SendSMS resets it at its start.
    for (QString *field : { &syssms_TxTp, &syssms_TxTpKey, &syssms_MsgType, &syssms_Account, &syssms_AccName,
                            &syssms_TranDate, &syssms_DocNo, &syssms_RefNo, &syssms_Details, &syssms_AddText,
                            &syssms_TxtHeader, &syssms_TxtTrailer, &syssms_Message, &syssms_ReturnMsg })
        field->clear();
    syssms_Amount = syssms_Balance = 0;
    syssms_OTP = 0;
    syssms_User = session.userCode;
}

bool syssms_SendSMS(const SessionView &session)
{
    syssms_ReturnMsg.clear();
    syssms_Tally = SmsTally{};
    if (syssms_TxTp.trimmed().isEmpty()) {
        syssms_ReturnMsg = "No Transaction Type";
        return false;
    }

    ReadQuery &query = TgData::instance().vQuery10;
    // "O" reads the rows of kinds "O" and "N"; any other value reads all but "O". Rows of kind "N"
    // therefore go out in both cases.
    const QString kinds = syssms_MsgType.trimmed() == "O" ? " AND [MsgType] IN (" + q("O") + "," + q("N") + ")"
                                                          : " AND [MsgType] <> " + q("O");
    if (!openOr(query,
                { "SELECT * FROM SysTxanSMS WITH (NOLOCK) ", " WHERE [CO] = " + q(session.co), " AND [Branch] = " + q(session.branch),
                  " AND [TxTp] = " + q(syssms_TxTp), kinds },
                "SysTxanSMS", "syssms_GetTxTp"))
        return false;
    QList<MessageRow> rows;
    for (; !query.eof(); query.next())
        rows.append({ query.text("MsgType").trimmed(), query.text("TxtHeader"), query.text("TxtTrailer") });
    query.close();
    // No configured row also gives false, but with no error window and syssms_ReturnMsg still
    // empty.
    if (rows.isEmpty())
        return false;

    const bool vip = syssms_TxTp.left(3) == "VIP";
    for (const MessageRow &row : rows) {
        syssms_TxtHeader = row.header;
        syssms_TxtTrailer = row.trailer;
        const QString header = syssms_Make_Message(syssms_TxtHeader);
        const QString trailer =
            syssms_TxtTrailer.trimmed().isEmpty() ? QString() : syssms_Make_Message(syssms_TxtTrailer);
        // Composed before any recipient is looked up, because sendTo and syssms_Create_OTP_Request
        // both read syssms_Message. Two blank halves leave a single blank, which the next test
        // skips.
        syssms_Message = header.trimmed() + " " + trailer.trimmed();
        if (syssms_Message.trimmed().isEmpty())
            continue;
        // Stays true for a kind not listed below, so such a row is passed over and the loop goes
        // on.
        bool ok = true;
        if (row.kind == "O" || row.kind == "U")
            ok = sendToUsers(session, row.kind);
        else if (row.kind == "C")
            ok = vip ? sendToVipMember(session, false) : sendToContacts(session, false);
        else if (row.kind == "N")
            ok = vip ? sendToVipMember(session, true) : sendToContacts(session, true);
        // A database error ends the whole send; messages already sent for earlier rows remain sent
        // and counted.
        if (!ok)
            return false;
    }
    return true;
}

QString syssms_Make_Message(const QString &xTemplate)
{
    // Today's date and time only when a tag asks for them (each date is a
    // read of the server's clock).
    QString today, now;
    // Tested without the closing "#", so that it catches both "@CurrDate#" and "@CurrDateTime#".
    if (xTemplate.contains("@CurrDate")) {
        today = sfg_Date(0);
        now = sfg_Time();
    }
    // The closing "#" keeps "@CurrDate#" from matching inside "@CurrDateTime#", so the order of
    // the table does not matter. Tags are matched with exact case.
    const QList<QPair<QString, QString>> tags{
        { "@Account#", syssms_Account },
        { "@AccName#", syssms_AccName },
        { "@Amount#", amountText(syssms_Amount) },
        { "@TranDate#", syssms_TranDate },
        { "@CurrDate#", today },
        { "@CurrDateTime#", today + " " + now },
        { "@User#", syssms_User },
        { "@RefNo#", syssms_RefNo.trimmed() },
        { "@DocNo#", syssms_DocNo.trimmed() },
        { "@Details#", syssms_Details.trimmed() },
        { "@Balance#", amountText(syssms_Balance) },
        { "@OTP#", QString::number(syssms_OTP) },
    };
    QList<Piece> pieces{ { xTemplate, false } };
    for (const auto &tag : tags)
        fillTag(pieces, tag.first, tag.second);
    QString message;
    for (const Piece &piece : pieces)
        message += piece.text;
    // Runs after filling, so it changes the values too: an account name "Hill & Hope" goes out as
    // "hill n hope".
    message.replace('&', 'n');
    message.replace('H', 'h');
    return message;
}

bool syssms_Create_OTP_Request(const SessionView &session, const QString &xCellNo)
{
    // The values must stay in the order of the column list below, as only position ties them
    // together. syssms_OTP is not generated here: the caller sets it before sending, and the same
    // number fills "@OTP#", without leading zeros (42 gives "42").
    const QStringList values{ q(session.co),    q(session.branch), q(syssms_TxTp),     q(syssms_TxTpKey),
                              q("0"),           q(QString::number(syssms_OTP)), q(xCellNo),
                              q(sfg_Date(0)),   q(sfg_Time()),    q(session.userCode), q(session.pcName),
                              q(""),          q(""),         q(""),          q(syssms_Message) };
    sfg_AddSQL("INSERT INTO SysTxanOTP ( "
               "[CO], [Branch], [TxTp], [TxTpKey], [Status], [OTP], [CellNo], [ReqDate], [ReqTime],  "
               "[ReqUser], [ReqMacID], [UpdDate], [UpdTime], [DocNo], [SMSMessage]   "
               " ) VALUES ( "
                   + values.join(",") + ")",
               "NEW");
    return TgData::instance().slv_ExecSQL(1);
}
