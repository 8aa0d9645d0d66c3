#pragma once
// SQL Server's column types as the embedded engine sees them: a declared type
// ("nvarchar(50)", "int", "decimal(18,2)", "nvarchar(-1)" for max) and the
// server's implicit conversion of a quoted literal into that type. SQLite
// stores almost anything anywhere; these rules make it refuse what SQL Server
// refuses and store what SQL Server would store.
#include <QString>
#include <QStringView>
#include <QVariant>

namespace SqliteTypes {

enum class Kind : unsigned char {
    Other,      // no rule (binary, image, sql_variant, unknown)
    Int,        // tinyint, smallint, int, bigint
    Float,      // float, real
    Decimal,    // decimal(p,s), numeric(p,s)
    Money,      // money, smallmoney
    Bit,
    Date,       // datetime, smalldatetime, datetime2, date, time, datetimeoffset
    Text,       // varchar(n), nvarchar(n); length -1 = max
    FixedText,  // char(n), nchar(n): padded with blanks to n
    LongText    // text, ntext
};

struct ColumnType
{
    Kind kind = Kind::Other;
    QString base;          // SQL Server's lower-case name: "int", "nvarchar"
    int length = 0;        // Text, FixedText: characters; -1 = max
    int precision = 0;     // Decimal
    int scale = 0;         // Decimal
    qint64 min = 0;        // Int
    qint64 max = 0;        // Int
};

// Reads a declared column type as SQLite reports it.
ColumnType parseDeclared(QStringView declared);

// True for the SQL Server text types (char, varchar, nchar, nvarchar, text,
// ntext, sysname), given the lower- or upper-case base name.
bool isTextBase(QStringView base);

// INFORMATION_SCHEMA.COLUMNS values for a declared type: DATA_TYPE and
// CHARACTER_MAXIMUM_LENGTH (-1 for max, NULL for non-character types).
QVariant dataType(QStringView declared);
QVariant characterMaximumLength(QStringView declared);

enum class Outcome { Keep, Replace, Error };

// SQL Server's conversion of the text literal `value` (quotes removed) into a
// column of type t. Keep: the literal may go in as it is. Replace: *out is the
// SQL text to put in its place ("0", a rounded number, a cut or padded
// literal). Error: *out is the server's error text.
Outcome convertLiteral(const ColumnType &t, QStringView value, QString *out);

}
