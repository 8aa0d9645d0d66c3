#pragma once
// A generated shop: every IQ export file the program reads, for given sizes,
// consistent with each other and with the demo company (its periods, its
// transaction types): the demo's samples first, as they are, then records
// made from them with new keys. The masters grow by new codes and accounts;
// the debtor and creditor transactions by new lines on those accounts; the
// staged documents (invoice headers with their items, stock, debtor and
// creditor transactions) and the till sales (with their till history and
// tenders) by copies of the samples' documents whose numbers are moved on,
// so that no two documents share a number.
//
// Header only, on the catalogue alone: the tests (at a small size) and the
// benchmarks (bench/run.sh --shop N) write the same shop, and neither builds
// the other's code for it.
#include "conversion/formcatalogue.h"
#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace GeneratedShop {

struct Sizes
{
    int departments = 20;
    int items = 40;
    int debtors = 20;
    int creditors = 10;
    int transactions = 60;   // debtor and creditor transactions, half each
    int documents = 16;      // staged documents: invoice headers (GRVs, returns, invoices)
    int sales = 12;          // till sales
};

// What was written: per form code the file and its records, and the sums
// known from the records written.
struct Shop
{
    QMap<QString, QString> files;     // form code -> path
    QMap<QString, qint64> records;    // form code -> records (lines) of its file
    double debtorTxnAmount = 0;       // DEBTTRAN field 7 (from 0: the amount), summed
    double creditorTxnAmount = 0;     // CREDTXAN field 7, summed
};

namespace detail {

inline QList<QByteArray> sampleLines(const QString &form, const QDate &today)
{
    const FormSpec *spec = findForm(form);
    if (!spec || spec->samples.isEmpty())
        return {};
    QList<QByteArray> lines;
    for (QByteArray line : spec->samples.first().content(today).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Every run of digits of the field moved on by `offset`.
inline QByteArray moved(const QByteArray &field, qint64 offset)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size();) {
        if (field[i] >= '0' && field[i] <= '9') {
            qsizetype j = i;
            while (j < field.size() && field[j] >= '0' && field[j] <= '9')
                ++j;
            out += QByteArray::number(field.mid(i, j - i).toLongLong() + offset);
            i = j;
        } else {
            out += field[i++];
        }
    }
    return out;
}

class Writer
{
public:
    explicit Writer(const QString &path) : m_file(path) { m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void line(const QByteArray &text)
    {
        m_buffer += text;
        m_buffer += "\r\n";
        ++m_lines;
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    void fields(const QList<QByteArray> &values) { line(values.join('|')); }
    bool close()
    {
        flush();
        m_file.close();
        return m_ok;
    }
    qint64 lines() const { return m_lines; }

private:
    void flush()
    {
        if (m_ok && m_file.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
    }
    QFile m_file;
    QByteArray m_buffer;
    qint64 m_lines = 0;
    bool m_ok = false;
};

}

// Writes the shop's files into folder under the exports' usual names (the
// names the catalogue gives them); false when a file could not be written.
inline bool write(const QString &folder, const Sizes &sizes, Shop *shop, const QDate &today = QDate::currentDate())
{
    using namespace detail;
    QDir().mkpath(folder);
    bool ok = true;
    const auto fileOf = [&](const QString &form) {
        const FormSpec *spec = findForm(form);
        const QString path = QDir(folder).filePath(spec->layout.file);
        shop->files[form] = path;
        return path;
    };
    // A master: the samples, then copies of the first sample under new codes.
    const auto master = [&](const QString &form, int count, const char *prefix, QList<QByteArray> *codes,
                            const std::function<void(QList<QByteArray> &, int)> &more = {}) {
        const QList<QByteArray> samples = sampleLines(form, today);
        Writer w(fileOf(form));
        for (const QByteArray &s : samples) {
            w.line(s);
            if (codes)
                *codes << s.split('|').value(0);
        }
        QList<QByteArray> f = samples.value(0).split('|');
        for (int i = int(samples.size()); i < count; ++i) {
            f[0] = prefix + QByteArray::number(i + 1).rightJustified(6, '0');
            if (more)
                more(f, i);
            w.fields(f);
            if (codes)
                *codes << f[0];
        }
        ok = w.close() && ok;
        shop->records[form] = w.lines();
    };

    master("IQC101", sizes.departments, "G", nullptr, [](QList<QByteArray> &f, int i) {
        f[1] = "DEPARTMENT " + QByteArray::number(i + 1);
    });
    master("IQC100", sizes.items, "GS", nullptr, [](QList<QByteArray> &f, int i) {
        f[1] = "7" + QByteArray::number(100000000000LL + i);   // barcode
        f[3] = "GENERATED ITEM " + QByteArray::number(i + 1);
        f[6] = "S-GS" + QByteArray::number(i + 1);
    });
    QList<QByteArray> debtors, creditors;
    master("IQC200", sizes.debtors, "GD", &debtors, [](QList<QByteArray> &f, int i) {
        f[1] = "GENERATED DEBTOR " + QByteArray::number(i + 1);
    });
    master("IQC300", sizes.creditors, "GC", &creditors, [](QList<QByteArray> &f, int i) {
        f[1] = "GENERATED CREDITOR " + QByteArray::number(i + 1);
    });

    // Transactions: the samples, then copies of the first sample on the
    // accounts in turn, with amounts that vary.
    const auto transactions = [&](const QString &form, int count, const QList<QByteArray> &accounts,
                                  double *sum) {
        const QList<QByteArray> samples = sampleLines(form, today);
        Writer w(fileOf(form));
        for (const QByteArray &s : samples) {
            w.line(s);
            *sum += s.split('|').value(7).toDouble();
        }
        QList<QByteArray> f = samples.value(0).split('|');
        for (int i = int(samples.size()); i < count; ++i) {
            const int cents = 1000 + (i * 37) % 90000;
            f[0] = QByteArray::number(900000 + i);
            f[1] = accounts[i % accounts.size()];
            f[3] = "GT" + QByteArray::number(i + 1).rightJustified(7, '0');
            f[7] = QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
            f[15] = "0";
            *sum += cents / 100.0;
            w.fields(f);
        }
        ok = w.close() && ok;
        shop->records[form] = w.lines();
    };
    transactions("IQC201", sizes.transactions / 2, debtors, &shop->debtorTxnAmount);
    transactions("IQC301", sizes.transactions - sizes.transactions / 2, creditors, &shop->creditorTxnAmount);

    // The staged files: the samples as a block, copied with their keys moved
    // on by 100000 a copy. `keys` are the fields that number a document, a
    // sale, a line or a staging row.
    const auto blocks = [&](const QString &form, qint64 copies, const QList<int> &keys) {
        const QList<QByteArray> samples = sampleLines(form, today);
        Writer w(fileOf(form));
        for (qint64 b = 0; b < copies; ++b)
            for (const QByteArray &s : samples) {
                if (b == 0) {
                    w.line(s);
                    continue;
                }
                QList<QByteArray> f = s.split('|');
                for (int k : keys)
                    if (k < f.size() && !f[k].isEmpty())
                        f[k] = moved(f[k], b * 100000);
                w.fields(f);
            }
        ok = w.close() && ok;
        shop->records[form] = w.lines();
    };
    const qint64 headers = sampleLines("IQC110", today).size();
    const qint64 sales = sampleLines("IQC121", today).size();
    const qint64 documentCopies = std::max<qint64>(1, (sizes.documents + headers - 1) / std::max<qint64>(headers, 1));
    const qint64 saleCopies = std::max<qint64>(1, (sizes.sales + sales - 1) / std::max<qint64>(sales, 1));
    blocks("IQC110", documentCopies, { 0, 3, 20, 23 });
    blocks("IQC120", documentCopies, { 0, 2 });
    blocks("IQC122", documentCopies, { 0, 3, 4, 19, 20 });
    blocks("IQC123", documentCopies, { 0, 3, 24, 25 });
    blocks("IQC124", documentCopies, { 0, 3, 4, 24, 25 });
    blocks("IQC121", saleCopies, { 0, 1 });
    blocks("IQC126", saleCopies, { 0, 5 });
    blocks("IQC125", saleCopies, { 0, 2, 4 });
    return ok;
}

}
