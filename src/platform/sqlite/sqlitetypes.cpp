/*
 * Checks and converts literal texts by the rules of a SQL Server column type, since SQLite itself
 * would store nearly anything. parseDeclared turns a declared type into a ColumnType with its
 * kind, range, precision or length, and convertLiteral picks the converter for that kind. A
 * converter answers Keep when the literal can stay, Replace with new SQL text in *out, or Error
 * with the server's message in *out. dataType and characterMaximumLength use the same parse to
 * describe a column. No state is kept between calls.
 */
#include "sqlitetypes.h"
#include "platform/sqltext/sqlliteral.h"
#include <limits>

namespace SqliteTypes {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Strips spaces but not tabs or line breaks, so a number with a tab in front fails the digit
// checks.
QStringView trimBlanks(QStringView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && v[b] == u' ')
        ++b;
    while (e > b && v[e - 1] == u' ')
        --e;
    return v.mid(b, e - b);
}

// False for an empty text, which makes a lone sign fail in splitInteger.
bool allDigits(QStringView v)
{
    if (v.isEmpty())
        return false;
    for (QChar c : v)
        if (!isDigit(c))
            return false;
    return true;
}

// [+-]digits; *negative and *digits (without the sign) on success.
bool splitInteger(QStringView v, bool *negative, QStringView *digits)
{
    *negative = false;
    // At most one sign is taken: "-12" gives negative and "12", while "--12" leaves "-12", which
    // is not all digits.
    if (!v.isEmpty() && (v[0] == u'+' || v[0] == u'-')) {
        *negative = v[0] == u'-';
        v = v.mid(1);
    }
    *digits = v;
    return allDigits(v);
}

// [+-](digits[.digits] | .digits): sign, integer and fraction digits.
bool splitDecimal(QStringView v, bool *negative, QStringView *intPart, QStringView *fracPart)
{
    *negative = false;
    if (!v.isEmpty() && (v[0] == u'+' || v[0] == u'-')) {
        *negative = v[0] == u'-';
        v = v.mid(1);
    }
    // The split is at the first point, so "1.2.3" leaves "2.3" as the fraction and fails. "5." and
    // ".5" pass with one side empty; "." and an empty text do not. Both parts are views into v and
    // live no longer than its text.
    const qsizetype dot = v.indexOf(u'.');
    *intPart = dot < 0 ? v : v.left(dot);
    *fracPart = dot < 0 ? QStringView() : v.mid(dot + 1);
    if (intPart->isEmpty() && fracPart->isEmpty())
        return false;
    if (!intPart->isEmpty() && !allDigits(*intPart))
        return false;
    if (!fracPart->isEmpty() && !allDigits(*fracPart))
        return false;
    return true;
}

// What SQL Server's float conversion reads: a decimal number with an optional
// exponent.
bool isFloatText(QStringView v)
{
    qsizetype i = 0;
    const qsizetype n = v.size();
    if (i < n && (v[i] == u'+' || v[i] == u'-'))
        ++i;
    // Digits on both sides of the point share one count, so ".5" and "5." pass and "." fails.
    qsizetype digits = 0;
    while (i < n && isDigit(v[i])) {
        ++i;
        ++digits;
    }
    if (i < n && v[i] == u'.') {
        ++i;
        while (i < n && isDigit(v[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (v[i] == u'e' || v[i] == u'E')) {
        ++i;
        if (i < n && (v[i] == u'+' || v[i] == u'-'))
            ++i;
        // An exponent needs digits of its own: "1e-3" passes, "1e" and "1e+" do not.
        qsizetype exp = 0;
        while (i < n && isDigit(v[i])) {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    // Anything left over, such as the "x" in "12x", makes the text invalid.
    return i == n;
}

// Rounds |int.frac| to `scale` fraction digits, half away from zero, and
// writes the result without superfluous leading zeros. *intDigits gets the
// number of significant integer digits.
QString roundDecimal(bool negative, QStringView intPart, QStringView fracPart, int scale, int *intDigits)
{
    // Integer and kept fraction digits are rounded as one string, so a carry runs across the
    // point, and no precision is lost to a binary number. Example with scale 2: 9.995 gives "999"
    // with a 5 behind it, rounds to "1000" and is split again into 10.00, with *intDigits 2.
    QString digits = intPart.toString() + fracPart.left(scale).toString();
    const int fracKept = int(qMin<qsizetype>(fracPart.size(), scale));
    // Only the first dropped digit decides. The sign plays no part, which is what rounds halves
    // away from zero.
    bool roundUp = fracPart.size() > scale && fracPart[scale] >= u'5';
    if (roundUp) {
        int k = int(digits.size()) - 1;
        for (; k >= 0; --k) {
            if (digits[k] == u'9') {
                digits[k] = u'0';
            } else {
                digits[k] = QChar(digits[k].unicode() + 1);
                break;
            }
        }
        // Every digit was a 9, or there were none: ".5" with scale 0 starts from an empty string
        // and becomes "1".
        if (k < 0)
            digits.prepend(u'1');
    }
    // Counting the fraction from the right keeps the split correct after a carry has made the
    // string longer.
    QString ip = digits.left(digits.size() - fracKept);
    const QString fp = digits.right(fracKept);
    qsizetype lead = 0;
    while (lead < ip.size() && ip[lead] == u'0')
        ++lead;
    ip = ip.mid(lead);
    *intDigits = int(ip.size());
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    // A negative value that rounds to zero loses its sign: -0.004 with scale 2 gives 0.00.
    bool zero = *intDigits == 0;
    for (QChar c : fp)
        if (c != u'0')
            zero = false;
    QString out = (negative && !zero) ? QStringLiteral("-") : QString();
    out += ip;
    if (!fp.isEmpty())
        out += u'.' + fp;
    return out;
}

// Both texts go into one arg call, so a "%2" inside the value is not taken for a placeholder.
QString conversionFailed(QStringView value, const QString &type)
{
    return QStringLiteral("Conversion failed when converting the nvarchar value '%1' to data type %2.")
        .arg(value.toString(), type);
}

Outcome convertInt(const ColumnType &t, QStringView value, QString *out)
{
    // Shortcut for plain digits. Nine of them are at most 999999999, which fits int and bigint
    // without parsing; smallint and tinyint still compare with their maximum.
    if (allDigits(value) && value.size() <= 9 && (t.max >= 999999999 || value.toLongLong() <= t.max))
        return Outcome::Keep;
    const QStringView v = trimBlanks(value);
    // SQL Server reads an empty text, and a lone sign, as 0.
    if (v.isEmpty() || v == u"+" || v == u"-") {
        *out = QStringLiteral("0");
        return Outcome::Replace;
    }
    bool negative;
    QStringView digits;
    if (!splitInteger(v, &negative, &digits)) {
        *out = conversionFailed(value, t.base);
        return Outcome::Error;
    }
    qsizetype lead = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty text. Without leading
    // zeros, the length test below is about the size of the number.
    while (lead < digits.size() - 1 && digits[lead] == u'0')
        ++lead;
    digits = digits.mid(lead);
    // The largest qint64 has 19 digits, and any 19 digits fit into quint64, so the number can be
    // read unsigned and compared with the limit afterwards.
    bool ok = digits.size() <= 19;
    qint64 n = 0;
    if (ok) {
        const quint64 u = digits.toULongLong(&ok);
        // The limit for a negative number is the size of t.min. Adding 1 before negating avoids
        // overflow at the smallest qint64; for int, -2147483648 gives 2147483647 + 1 = 2147483648.
        // With tinyint the limit is 0, so "-0" passes and "-1" overflows.
        const quint64 limit = !negative ? quint64(t.max) : t.min < 0 ? quint64(-(t.min + 1)) + 1 : 0;
        ok = ok && u <= limit;
        // The subtraction is done unsigned, because the size of the smallest qint64 has no
        // positive qint64 counterpart.
        if (ok)
            n = negative ? qint64(0 - u) : qint64(u);
    }
    if (!ok) {
        const bool an = t.base == u"int";
        *out = QStringLiteral("The conversion of the nvarchar value '%1' overflowed %2 %3 column.")
                   .arg(value.toString(), an ? QStringLiteral("an") : QStringLiteral("a"), t.base);
        return Outcome::Error;
    }
    *out = QString::number(n);
    // " 7" and "+7" are replaced by 7, while "-7" already has the normal form and stays.
    return *out == value ? Outcome::Keep : Outcome::Replace;
}

Outcome convertFloat(const ColumnType &t, QStringView value, QString *out)
{
    const QStringView v = trimBlanks(value);
    if (v.isEmpty()) {
        *out = QStringLiteral("0");
        return Outcome::Replace;
    }
    bool ok = isFloatText(v);
    if (ok) {
        const double d = v.toDouble(&ok);
        ok = ok && std::abs(d) <= std::numeric_limits<double>::max();
    }
    if (!ok) {
        *out = QStringLiteral("Error converting data type nvarchar to %1.").arg(t.base);
        return Outcome::Error;
    }
    return Outcome::Keep;
}

Outcome convertDecimal(const ColumnType &t, QStringView value, QString *out)
{
    const QStringView v = trimBlanks(value);
    bool negative;
    QStringView ip, fp;
    // Unlike the other numeric types, decimal takes no empty text: splitDecimal refuses it and the
    // result is an error.
    if (!splitDecimal(v, &negative, &ip, &fp)) {
        *out = QStringLiteral("Error converting data type nvarchar to numeric.");
        return Outcome::Error;
    }
    int intDigits = 0;
    // Rounding comes before the range check because it can add a digit: 999.995 in a decimal(5, 2)
    // becomes 1000.00, whose 4 integer digits exceed 5 - 2 = 3.
    const QString rounded = roundDecimal(negative, ip, fp, t.scale, &intDigits);
    if (intDigits > t.precision - t.scale) {
        *out = QStringLiteral("Arithmetic overflow error converting nvarchar to data type numeric.");
        return Outcome::Error;
    }
    // A fraction that fits was not rounded, so the text stays as written: 12.3 in a decimal(5, 2)
    // is not padded to 12.30.
    if (fp.size() <= t.scale)
        return Outcome::Keep;
    *out = rounded;
    return Outcome::Replace;
}

Outcome convertMoney(const ColumnType &t, QStringView value, QString *out)
{
    QString v = trimBlanks(value).toString();
    if (v.isEmpty()) {
        *out = QStringLiteral("0");
        return Outcome::Replace;
    }
    // The money conversion also takes a currency sign and thousands separators.
    const bool decorated = v.contains(u',') || v.contains(u'$');
    // Separators are removed wherever they stand. "$1,234.56789" becomes 1234.56789 and, with four
    // fraction digits, 1234.5679.
    if (decorated) {
        v.remove(u',');
        v.remove(u'$');
    }
    // ip and fp point into v, so v must not change from here on.
    bool negative;
    QStringView ip, fp;
    if (!splitDecimal(v, &negative, &ip, &fp)) {
        *out = QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax.");
        return Outcome::Error;
    }
    int intDigits = 0;
    const QString rounded = roundDecimal(negative, ip, fp, 4, &intDigits);
    if (intDigits > (t.base == u"smallmoney" ? 6 : 15)) {
        *out = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(t.base);
        return Outcome::Error;
    }
    // A decorated text is replaced even when nothing was rounded, since SQLite would not read "$5"
    // as a number.
    if (!decorated && fp.size() <= 4)
        return Outcome::Keep;
    *out = rounded;
    return Outcome::Replace;
}

Outcome convertBit(QStringView value, QString *out)
{
    const QStringView v = trimBlanks(value);
    if (v == u"0" || v == u"1")
        return Outcome::Keep;
    if (v.isEmpty() || v.compare(u"false", Qt::CaseInsensitive) == 0) {
        *out = QStringLiteral("0");
        return Outcome::Replace;
    }
    // The words true and false are matched in any case, after blanks are trimmed.
    if (v.compare(u"true", Qt::CaseInsensitive) == 0) {
        *out = QStringLiteral("1");
        return Outcome::Replace;
    }
    bool negative;
    QStringView digits;
    if (!splitInteger(v, &negative, &digits)) {
        *out = conversionFailed(value, QStringLiteral("bit"));
        return Outcome::Error;
    }
    // Any nonzero integer counts as 1: "2" and "-5" give 1, "00" and "-0" give 0. The digits are
    // never turned into a number, so their count has no limit.
    bool nonZero = false;
    for (QChar c : digits)
        if (c != u'0')
            nonZero = true;
    *out = nonZero ? QStringLiteral("1") : QStringLiteral("0");
    return Outcome::Replace;
}

Outcome convertDate(const ColumnType &t, QStringView value, QString *out)
{
    // Only an empty or blank text is converted; the form of any other date text is not checked
    // here.
    if (!trimBlanks(value).isEmpty())
        return Outcome::Keep;
    // An empty text is the base date.
    if (t.base == u"date")
        *out = sfg_Quoted(QStringLiteral("1900-01-01"));
    else if (t.base == u"time")
        *out = sfg_Quoted(QStringLiteral("00:00:00"));
    else
        *out = sfg_Quoted(QStringLiteral("1900-01-01 00:00:00.000"));
    return Outcome::Replace;
}

Outcome convertText(const ColumnType &t, QStringView value, QString *out)
{
    const qsizetype n = t.length;
    // A negative length stands for max, which has no limit to check.
    if (n < 0)
        return Outcome::Keep;
    // Sizes are UTF-16 code units, as in nvarchar(n): a character outside the basic plane counts
    // as two.
    if (value.size() > n) {
        // Only blanks may be cut off silently.
        for (qsizetype i = n; i < value.size(); ++i) {
            if (value[i] != u' ') {
                *out = QStringLiteral("String or binary data would be truncated.");
                return Outcome::Error;
            }
        }
        value = value.left(n);
        if (t.kind != Kind::FixedText || value.size() == n) {
            *out = sfg_Quoted(value.toString());
            return Outcome::Replace;
        }
    }
    // Fixed-length types are padded with blanks to the full length: "ab" in a char(4) is stored as
    // "ab  ".
    if (t.kind == Kind::FixedText && value.size() < n) {
        *out = sfg_Quoted(value.toString() + QString(n - value.size(), u' '));
        return Outcome::Replace;
    }
    return Outcome::Keep;
}

}

// Expects the bare name, without brackets or a length. Switching on the size first leaves at most
// two names to compare.
bool isTextBase(QStringView b)
{
    switch (b.size()) {
    case 4:
        return b.compare(u"char", Qt::CaseInsensitive) == 0 || b.compare(u"text", Qt::CaseInsensitive) == 0;
    case 5:
        return b.compare(u"nchar", Qt::CaseInsensitive) == 0 || b.compare(u"ntext", Qt::CaseInsensitive) == 0;
    case 7:
        return b.compare(u"varchar", Qt::CaseInsensitive) == 0 || b.compare(u"sysname", Qt::CaseInsensitive) == 0;
    case 8:
        return b.compare(u"nvarchar", Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

ColumnType parseDeclared(QStringView declared)
{
    ColumnType t;
    QStringView d = declared.trimmed();
    // For "[decimal](10, 2)" the base is decimal, once the brackets are off, and the arguments are
    // 10 and 2. A type without parentheses has no arguments.
    const qsizetype open = d.indexOf(u'(');
    QStringView baseView = (open < 0 ? d : d.left(open)).trimmed();
    if (baseView.size() >= 2 && baseView.front() == u'[' && baseView.back() == u']')
        baseView = baseView.mid(1, baseView.size() - 2);
    // simplified reduces inner runs of blanks to one, which "double precision" needs to match
    // below.
    QString base = baseView.toString().toLower().simplified();
    int args[2] = { 0, 0 };
    int argCount = 0;
    if (open >= 0) {
        const qsizetype close = d.indexOf(u')', open);
        // With the closing parenthesis missing, the rest of the text is taken as the arguments.
        const QStringView inside = d.mid(open + 1, (close < 0 ? d.size() : close) - open - 1);
        for (QStringView a : inside.split(u',')) {
            if (argCount == 2)
                break;
            a = a.trimmed();
            // max becomes -1. A text that is no number becomes 0, which the cases below treat like
            // a missing argument.
            args[argCount++] = a.compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : a.toInt();
        }
    }
    // Synonyms are reduced to one name, which then shows up in error messages and in dataType. An
    // IDENTITY column rewritten to INTEGER is thus reported as int.
    if (base == u"integer")
        base = QStringLiteral("int");
    else if (base == u"double" || base == u"double precision")
        base = QStringLiteral("float");
    else if (base == u"dec")
        base = QStringLiteral("decimal");
    t.base = base;

    if (base == u"int") {
        t.kind = Kind::Int;
        t.min = std::numeric_limits<qint32>::min();
        t.max = std::numeric_limits<qint32>::max();
    } else if (base == u"bigint") {
        t.kind = Kind::Int;
        t.min = std::numeric_limits<qint64>::min();
        t.max = std::numeric_limits<qint64>::max();
    } else if (base == u"smallint") {
        t.kind = Kind::Int;
        t.min = -32768;
        t.max = 32767;
    } else if (base == u"tinyint") {
        t.kind = Kind::Int;
        t.min = 0;
        t.max = 255;
    } else if (base == u"float" || base == u"real") {
        t.kind = Kind::Float;
    } else if (base == u"decimal" || base == u"numeric") {
        t.kind = Kind::Decimal;
        // Missing arguments take SQL Server's defaults: decimal alone is decimal(18, 0), and
        // decimal(10) is decimal(10, 0).
        t.precision = argCount >= 1 && args[0] > 0 ? args[0] : 18;
        t.scale = argCount >= 2 && args[1] >= 0 ? args[1] : 0;
    } else if (base == u"money" || base == u"smallmoney") {
        t.kind = Kind::Money;
    } else if (base == u"bit") {
        t.kind = Kind::Bit;
    } else if (base == u"datetime" || base == u"smalldatetime" || base == u"datetime2" || base == u"date"
               || base == u"time" || base == u"datetimeoffset") {
        t.kind = Kind::Date;
    } else if (base == u"varchar" || base == u"nvarchar") {
        t.kind = Kind::Text;
        // Testing for != 0 lets the -1 of max through, while a missing length means 1. char has no
        // max form, so its test below is > 0.
        t.length = argCount >= 1 && args[0] != 0 ? args[0] : 1;
    } else if (base == u"char" || base == u"nchar") {
        t.kind = Kind::FixedText;
        t.length = argCount >= 1 && args[0] > 0 ? args[0] : 1;
    } else if (base == u"sysname") {
        t.kind = Kind::Text;
        t.length = 128;
    } else if (base == u"text" || base == u"ntext") {
        t.kind = Kind::LongText;
        t.length = -1;
    }
    // A name that matched no case keeps the default kind; its base is still set, which
    // characterMaximumLength relies on for image and binary.
    return t;
}

QVariant dataType(QStringView declared)
{
    const ColumnType t = parseDeclared(declared);
    // A column declared without a type gives a null value that still has the string type.
    if (t.base.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return t.base;
}

QVariant characterMaximumLength(QStringView declared)
{
    const ColumnType t = parseDeclared(declared);
    switch (t.kind) {
    case Kind::Text:
    case Kind::FixedText:
        // This is -1 for varchar(max) and nvarchar(max).
        return t.length;
    case Kind::LongText:
        return t.base == u"ntext" ? 1073741823 : 2147483647;
    default:
        break;
    }
    if (t.base == u"image")
        return 2147483647;
    // parseDeclared keeps no length for the binary types, so it is read from the text again:
    // "varbinary(50)" leaves "50)", cut at the parenthesis to 50. Without a length it is 1, and
    // max gives -1.
    if (t.base == u"binary" || t.base == u"varbinary") {
        const qsizetype open = declared.indexOf(u'(');
        if (open < 0)
            return 1;
        const QStringView a = declared.mid(open + 1).trimmed();
        return a.startsWith(u"max", Qt::CaseInsensitive) ? -1 : a.left(a.indexOf(u')')).trimmed().toInt();
    }
    // Types without a character length, such as int, give a null integer.
    return QVariant(QMetaType::fromType<int>());
}

// *out has a meaning only with Replace or Error: a converter may have written to it before
// answering Keep.
Outcome convertLiteral(const ColumnType &t, QStringView value, QString *out)
{
    switch (t.kind) {
    case Kind::Int:
        return convertInt(t, value, out);
    case Kind::Float:
        return convertFloat(t, value, out);
    case Kind::Decimal:
        return convertDecimal(t, value, out);
    case Kind::Money:
        return convertMoney(t, value, out);
    case Kind::Bit:
        return convertBit(value, out);
    case Kind::Date:
        return convertDate(t, value, out);
    case Kind::Text:
    case Kind::FixedText:
        return convertText(t, value, out);
    // Long texts have no length to check, and types without rules are left as they are.
    case Kind::LongText:
    case Kind::Other:
        break;
    }
    return Outcome::Keep;
}

}
