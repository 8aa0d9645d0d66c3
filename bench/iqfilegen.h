#pragma once
// Deterministic IQ Retail export files for the benchmarks: "|" between
// fields, CR LF line ends, no header line, now and then a quoted field with
// "|" and doubled quotes inside. The same arguments always give the same bytes.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace IqFileGen {

class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed * 2654435761ULL + 1) {}
    quint32 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }
    quint32 below(quint32 n) { return next() % n; }

private:
    quint64 m_state;
};

inline const char *word(quint32 i)
{
    static const char *const words[] = { "WHITE", "SUGAR", "BROWN", "BREAD", "FULL", "CREAM", "MILK", "RICE",
                                         "LONG", "GRAIN", "MAIZE", "MEAL", "TEA", "BAGS", "COFFEE", "BEANS" };
    return words[i % 16];
}

inline void appendNumber(QByteArray &out, quint32 whole, quint32 cents)
{
    out += QByteArray::number(whole);
    out += '.';
    if (cents < 10)
        out += '0';
    out += QByteArray::number(cents);
}

// One field of a stock-like record: codes, descriptions, amounts, flags, dates;
// with `quoted`, now and then a quoted field holding "|" and doubled quotes.
inline void appendField(QByteArray &out, qint64 line, int field, Random &rnd, bool quoted = true)
{
    switch (field % 8) {
    case 0:
        out += "ST";
        out += QByteArray::number(line).rightJustified(7, '0');
        break;
    case 1:
        out += word(rnd.next());
        out += ' ';
        out += word(rnd.next());
        break;
    case 2:
        appendNumber(out, rnd.below(1000), rnd.below(100));
        break;
    case 3:
        out += QByteArray::number(rnd.below(500));
        break;
    case 4:
        out += rnd.below(2) ? "Y" : "N";
        break;
    case 5:
        out += "2024/";
        out += QByteArray::number(1 + rnd.below(12)).rightJustified(2, '0');
        out += '/';
        out += QByteArray::number(1 + rnd.below(28)).rightJustified(2, '0');
        break;
    case 6:
        out += 'D';
        out += QByteArray::number(rnd.below(100));
        break;
    default:
        if (quoted && line % 50 == 0)
            out += "\"A|B \"\"X\"\"\"";
        else
            appendNumber(out, rnd.below(10000), rnd.below(100));
        break;
    }
}

// A file of `lines` records of `fields` fields; returns its size, or -1.
// Without `quoted` no field holds a quote (every line splits into `fields`
// fields whether quotes group or not).
inline qint64 writeStockLike(const QString &path, qint64 lines, int fields, quint64 seed = 7, bool quoted = true);

// A department file (DEPTMNTS) of `lines` departments: code, description,
// twenty other fields, the default GP in field 22, two more fields.
inline qint64 writeDepartments(const QString &path, qint64 lines, quint64 seed = 11)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    Random rnd(seed);
    QByteArray buffer;
    for (qint64 line = 0; line < lines; ++line) {
        buffer += 'D';
        buffer += QByteArray::number(line + 1).rightJustified(8, '0');
        buffer += '|';
        buffer += word(rnd.next());
        buffer += ' ';
        buffer += word(rnd.next());
        for (int field = 2; field < 22; ++field) {
            buffer += '|';
            buffer += field % 3 ? "0.00" : "N";
        }
        buffer += '|';
        appendNumber(buffer, rnd.below(60), rnd.below(100));
        buffer += "|0.00|N\r\n";
        if (buffer.size() > (1 << 20) - 4096) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer);
    f.close();
    return f.size();
}

// A file of `records` records of `fields` fields each: `fill` sets the
// fields of record r (all empty when it is called); returns the file's size,
// or -1.
template <class Fill>
qint64 writeRecords(const QString &path, qint64 records, int fields, quint64 seed, Fill fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    Random rnd(seed);
    QByteArray buffer;
    QList<QByteArray> values(fields);
    for (qint64 r = 0; r < records; ++r) {
        for (QByteArray &value : values)
            value.clear();
        fill(r, values, rnd);
        buffer += values.join('|');
        buffer += "\r\n";
        if (buffer.size() > (1 << 20) - 4096) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer);
    f.close();
    return f.size();
}

inline qint64 writeStockLike(const QString &path, qint64 lines, int fields, quint64 seed, bool quoted)
{
    return writeRecords(path, lines, fields, seed, [fields, quoted](qint64 line, QList<QByteArray> &values, Random &rnd) {
        for (int field = 0; field < fields; ++field)
            appendField(values[field], line, field, rnd, quoted);
    });
}

}
