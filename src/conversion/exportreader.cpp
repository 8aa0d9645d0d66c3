#include "exportreader.h"
#include "platform/textencoding.h"
#include "run/filelines.h"
#include "run/runjournal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

// Splits UTF-8 text into fields and records as it comes, piece by piece; a
// field, a quote pair or a CR LF may be split between two pieces.
class FieldSplitter
{
public:
    explicit FieldSplitter(ExportTable &table) : m_table(table) {}

    void feed(const char *p, const char *end);
    // The end of the file closes the last record, when it has anything.
    void finish();

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen, AfterClose };

    // "|", CR or LF outside a quoted field.
    void delimiter(char c);

    ExportTable &m_table;
    State m_state = State::FieldStart;
    bool m_inRecord = false;   // something of a record since the last line end
    bool m_skipLF = false;     // the last line ended with CR: an LF right after belongs to it
};

struct StopBytes
{
    bool stop[256] = {};
    constexpr StopBytes()
    {
        stop[quint8('|')] = true;
        stop[quint8('\r')] = true;
        stop[quint8('\n')] = true;
    }
};
constexpr StopBytes kStop;

void FieldSplitter::delimiter(char c)
{
    m_table.endField();
    m_state = State::FieldStart;
    if (c == '|') {
        m_inRecord = true;
        return;
    }
    m_table.endRecord();
    m_inRecord = false;
    m_skipLF = c == '\r';
}

void FieldSplitter::feed(const char *p, const char *end)
{
    while (p < end) {
        if (m_skipLF) {
            m_skipLF = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        switch (m_state) {
        case State::FieldStart: {
            const char *start = p;
            while (p < end && *p == ' ')
                ++p;
            if (p != start)
                m_inRecord = true;
            if (p == end)
                break;
            if (*p == '"') {
                m_inRecord = true;
                m_state = State::Quoted;
                ++p;
                break;
            }
            m_state = State::Unquoted;
            [[fallthrough]];
        }
        case State::Unquoted: {
            const char *start = p;
            while (p < end && !kStop.stop[quint8(*p)])
                ++p;
            if (p != start) {
                m_table.appendToField(start, p - start);
                m_inRecord = true;
            }
            if (p < end)
                delimiter(*p++);
            break;
        }
        case State::Quoted: {
            const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
            const char *stop = quote ? quote : end;
            if (stop != p)
                m_table.appendToField(p, stop - p);
            p = stop;
            if (quote) {
                m_state = State::QuoteSeen;
                ++p;
            }
            break;
        }
        case State::QuoteSeen:
            // Two quotes stand for one; anything else closes the field.
            if (*p == '"') {
                m_table.appendToField('"');
                m_state = State::Quoted;
                ++p;
            } else {
                m_state = State::AfterClose;
            }
            break;
        case State::AfterClose:
            while (p < end && !kStop.stop[quint8(*p)])
                ++p;
            if (p < end)
                delimiter(*p++);
            break;
        }
    }
}

void FieldSplitter::finish()
{
    if (!m_inRecord)
        return;
    m_table.endField();
    m_table.endRecord();
    m_inRecord = false;
}

ExportReadResult failure(ExportReadResult::Status status, const QString &message, ExportTable &table)
{
    table.clear();
    return { status, message };
}

QString tooLarge() { return QStringLiteral("File is too large"); }
}

ExportReadResult ExportReader::read(const QString &path, ExportTable &table, LoadProgress *progress) const
{
    using Status = ExportReadResult::Status;
    table.clear();

    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    // A pipe or a device would block the open or the read, or never end:
    // only ordinary files are read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failure(Status::OpenFailed,
                       "Cannot open file \"" + shown + "\": "
                           + (info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not an ordinary file")),
                       table);
    if (!file.open(QIODevice::ReadOnly))
        return failure(Status::OpenFailed, "Cannot open file \"" + shown + "\". " + file.errorString(), table);
    const qint64 total = file.size();
    if (total == 0)
        return { Status::ZeroBytes, QString() };

    table.reserveFor(total);
    const QByteArray codePage = m_codePage.isEmpty() ? ansiCodePage() : m_codePage;
    QByteArray piece(std::max<qsizetype>(m_pieceSize, 4), Qt::Uninitialized);
    QByteArray converted;
    FieldSplitter splitter(table);
    TextEncoding encoding;
    // The file's print for the run journal, taken on the way.
    InputHasher hasher;
    bool first = true;
    qint64 done = 0;

    for (;;) {
        // The first piece is at least four bytes, enough to see a byte-order mark.
        const qint64 n =
            InputReads::read(file, piece.data(), first ? piece.size() : std::min<qsizetype>(piece.size(), m_pieceSize));
        if (n < 0)
            return failure(Status::ReadFailed, "Cannot read file \"" + shown + "\". " + file.errorString(), table);
        if (n == 0)
            break;
        QByteArrayView bytes(piece.constData(), n);
        hasher.add(bytes);
        if (first) {
            encoding = TextEncoding::detect(bytes, codePage);
            bytes = bytes.sliced(encoding.bomLength());
            first = false;
        }
        if (encoding.passesThrough(bytes)) {
            splitter.feed(bytes.data(), bytes.data() + bytes.size());
        } else {
            converted.clear();
            encoding.toUtf8(bytes, converted);
            splitter.feed(converted.constData(), converted.constData() + converted.size());
        }
        if (table.overflowed())
            return failure(Status::TooLarge, tooLarge(), table);
        done += n;
        if (progress) {
            progress->loadProgress(done, total);
            if (progress->loadCancelled())
                return failure(Status::Cancelled, QString(), table);
        }
    }
    splitter.finish();
    if (table.overflowed())
        return failure(Status::TooLarge, tooLarge(), table);
    if (table.rowCount() == 0)
        return failure(Status::FileEmpty, QStringLiteral("File is empty"), table);
    table.squeeze();
    table.setPrint(hasher.print(path));
    return { Status::Loaded, QString() };
}
