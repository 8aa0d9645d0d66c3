#include "filelines.h"
#include "platform/textencoding.h"
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <climits>

namespace {
constexpr qint64 kPiece = 1 << 20;

// Counts the lines of text given piece by piece, in an encoding in which CR,
// LF and the field separator are single bytes; given a shape, the fields of
// each line too.
class LineCounter
{
public:
    explicit LineCounter(RowShape *shape = nullptr, char separator = '|')
        : m_shape(shape)
        , m_separator(separator)
    {
    }
    void add(QByteArrayView piece)
    {
        for (char c : piece) {
            if (c == '\n') {
                if (!m_afterCr)
                    endLine();
                m_afterCr = false;
            } else if (c == '\r') {
                endLine();
                m_afterCr = true;
            } else {
                m_midLine = true;
                m_afterCr = false;
                if (c == m_separator)
                    ++m_separators;
            }
        }
    }
    // A last line without an end counts.
    qint64 finish()
    {
        if (m_midLine)
            endLine();
        return m_lines;
    }

private:
    void endLine()
    {
        ++m_lines;
        if (m_shape) {
            if (m_midLine)
                m_shape->add(int(std::min<qint64>(m_separators + 1, INT_MAX)), m_lines);
            else
                ++m_shape->emptyLines;
        }
        m_midLine = false;
        m_separators = 0;
    }

    RowShape *m_shape;
    char m_separator;
    qint64 m_lines = 0;
    qint64 m_separators = 0;
    bool m_midLine = false;   // bytes since the last line end
    bool m_afterCr = false;
};

std::atomic<qint64> g_inputBytes{ 0 };
}

namespace InputReads {
QByteArray read(QFile &file, qint64 maxSize)
{
    QByteArray piece = file.read(maxSize);
    g_inputBytes += piece.size();
    return piece;
}

qint64 read(QFile &file, char *data, qint64 maxSize)
{
    const qint64 n = file.read(data, maxSize);
    if (n > 0)
        g_inputBytes += n;
    return n;
}

qint64 bytes() { return g_inputBytes; }
}

bool checkReadableFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QString why;
    if (!info.exists())
        why = "the file does not exist";
    else if (info.isDir())
        why = "it is a folder";
    else if (!info.isFile())
        why = "it is not an ordinary file";
    if (why.isEmpty())
        return true;
    if (error)
        *error = "Cannot open file " + path + ": " + why;
    return false;
}

FileLineRows::FileLineRows(const QString &path, Splitter split, bool readMarks, Reading reading)
    : m_path(path)
    , m_split(std::move(split))
    , m_readMarks(readMarks)
    , m_reading(reading)
{
}

FileLineRows::~FileLineRows() = default;

bool FileLineRows::open()
{
    m_error.clear();
    m_count = 0;
    m_number = 0;
    m_pending.clear();
    m_pos = 0;
    m_eof = false;
    m_whole.clear();
    m_wholePos = 0;
    m_shape = RowShape();
    m_print = InputPrint();
    m_hasher.reset();
    if (!checkReadableFile(m_path, &m_error))
        return false;
    m_file.close();
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = "Cannot open file " + m_path + ": " + m_file.errorString();
        return false;
    }
    // Without marks read, a mark is text like any other.
    const QByteArray head = m_readMarks ? m_file.peek(4) : QByteArray();
    const auto freshEncoding = [&] { return std::make_unique<TextEncoding>(TextEncoding::detect(head, ansiCodePage())); };
    m_encoding = freshEncoding();
    const int bom = m_encoding->bomLength();
    // The print is of every byte, the mark's too; the opening pass reads
    // the rest.
    if (m_takePrint) {
        m_hasher = std::make_unique<InputHasher>();
        m_hasher->add(QByteArrayView(head).first(bom));
    }
    const bool read = m_reading == Reading::Whole ? readWhole() : countLines();
    if (read && m_hasher)
        m_print = m_hasher->print(m_path);
    m_hasher.reset();
    if (!read || m_reading == Reading::Whole)
        return read;
    m_encoding = freshEncoding();
    m_pending.clear();
    m_pos = 0;
    m_eof = false;
    m_file.seek(bom);
    return true;
}

bool FileLineRows::countLines()
{
    // On the bytes where a line end (and a separator) is a byte of its own,
    // else on the text. In a code page of two-byte characters a separator's
    // byte may be half of a character.
    const TextEncoding::Kind kind = m_encoding->kind();
    const bool onText = kind == TextEncoding::Kind::Utf16LE || kind == TextEncoding::Kind::Utf16BE
        || (m_countFields && kind == TextEncoding::Kind::CodePage);
    m_file.seek(m_encoding->bomLength());
    if (onText) {
        QString line;
        const QChar separator = QLatin1Char(m_separator);
        while (fill() || m_pos < m_pending.size())
            while (takeLine(line)) {
                ++m_count;
                if (!m_countFields)
                    continue;
                if (line.isEmpty())
                    ++m_shape.emptyLines;
                else
                    m_shape.add(int(std::min<qsizetype>(line.count(separator) + 1, INT_MAX)), m_count);
            }
        return m_error.isEmpty();
    }
    LineCounter counter(m_countFields ? &m_shape : nullptr, m_separator);
    if (!eachPiece([&](const QByteArray &piece) { counter.add(piece); }))
        return false;
    m_count = counter.finish();
    return true;
}

QByteArray FileLineRows::readPiece()
{
    QByteArray piece = InputReads::read(m_file, kPiece);
    if (m_hasher)
        m_hasher->add(piece);
    return piece;
}

bool FileLineRows::eachPiece(const std::function<void(const QByteArray &)> &use)
{
    while (true) {
        const QByteArray piece = readPiece();
        if (piece.isEmpty())
            break;
        use(piece);
    }
    if (m_file.error() == QFileDevice::NoError)
        return true;
    m_error = "Cannot read file " + m_path + ": " + m_file.errorString();
    return false;
}

bool FileLineRows::readWhole()
{
    m_file.seek(m_encoding->bomLength());
    // Text in a single-byte code page grows a little as UTF-8; UTF-16 shrinks.
    m_whole.reserve(m_file.size() + m_file.size() / 16 + 16);
    LineCounter counter(m_countFields ? &m_shape : nullptr, m_separator);
    const bool read = eachPiece([&](const QByteArray &piece) {
        const qsizetype from = m_whole.size();
        m_encoding->toUtf8(piece, m_whole);
        counter.add(QByteArrayView(m_whole).sliced(from));
    });
    if (!read) {
        m_whole.clear();
        return false;
    }
    m_file.close();
    m_count = counter.finish();
    return true;
}

bool FileLineRows::takeWholeLine(QString &line)
{
    const qsizetype size = m_whole.size();
    if (m_wholePos >= size)
        return false;
    const char *data = m_whole.constData();
    qsizetype end = m_wholePos;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    line = QString::fromUtf8(data + m_wholePos, end - m_wholePos);
    m_wholePos = end + 1;
    if (end < size && data[end] == '\r' && m_wholePos < size && data[m_wholePos] == '\n')
        ++m_wholePos;
    return true;
}

bool FileLineRows::fill()
{
    if (m_eof)
        return false;
    const QByteArray piece = readPiece();
    if (piece.isEmpty()) {
        if (m_file.error() != QFileDevice::NoError)
            m_error = "Cannot read file " + m_path + ": " + m_file.errorString();
        m_eof = true;
        return false;
    }
    m_pending.remove(0, m_pos);
    m_pos = 0;
    m_pending += m_encoding->decode(piece);
    return true;
}

// Takes the next whole line from the decoded text; at the end of the file
// the rest is a line too. False when more text is needed (or none is left).
bool FileLineRows::takeLine(QString &line)
{
    const QChar *data = m_pending.constData();
    const qsizetype size = m_pending.size();
    for (qsizetype i = m_pos; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        // A CR at the end of a piece may be the first half of CR LF.
        if (c == u'\r' && i + 1 == size && !m_eof)
            return false;
        line = m_pending.mid(m_pos, i - m_pos);
        m_pos = i + 1;
        if (c == u'\r' && m_pos < size && data[m_pos] == u'\n')
            ++m_pos;
        return true;
    }
    if (m_eof && m_pos < size) {
        line = m_pending.mid(m_pos);
        m_pos = size;
        return true;
    }
    return false;
}

const Row *FileLineRows::next()
{
    if (m_reading == Reading::Whole) {
        if (!takeWholeLine(m_line))
            return nullptr;
    } else {
        if (!m_file.isOpen())
            return nullptr;
        while (!takeLine(m_line)) {
            if (!fill()) {
                if (!m_error.isEmpty())
                    return nullptr;
                if (!takeLine(m_line))
                    return nullptr;
                break;
            }
        }
    }
    m_row.fields = m_split ? m_split(m_line) : QStringList{ m_line };
    m_row.line = m_line;
    m_row.number = ++m_number;
    return &m_row;
}
