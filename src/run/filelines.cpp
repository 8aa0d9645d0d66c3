#include "filelines.h"
#include "platform/textencoding.h"
#include <QFileInfo>

namespace {
constexpr qint64 kPiece = 1 << 20;

// Lines in raw bytes, for encodings in which CR and LF are single bytes.
qint64 countLineBytes(QFile &file, bool *ok)
{
    qint64 lines = 0;
    bool midLine = false;   // bytes since the last line end
    bool afterCr = false;
    QByteArray piece;
    while (!file.atEnd()) {
        piece = file.read(kPiece);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
            *ok = false;
            return 0;
        }
        for (char c : std::as_const(piece)) {
            if (c == '\n') {
                if (!afterCr)
                    ++lines;
                midLine = false;
                afterCr = false;
            } else if (c == '\r') {
                ++lines;
                midLine = false;
                afterCr = true;
            } else {
                midLine = true;
                afterCr = false;
            }
        }
    }
    *ok = true;
    return lines + (midLine ? 1 : 0);
}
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

FileLineRows::FileLineRows(const QString &path, Splitter split, bool readMarks)
    : m_path(path)
    , m_split(std::move(split))
    , m_readMarks(readMarks)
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

    // Counting pass.
    if (m_encoding->kind() == TextEncoding::Kind::Utf16LE || m_encoding->kind() == TextEncoding::Kind::Utf16BE) {
        m_file.seek(m_encoding->bomLength());
        QString line;
        while (fill() || m_pos < m_pending.size())
            while (takeLine(line))
                ++m_count;
        if (!m_error.isEmpty())
            return false;
        m_encoding = freshEncoding();
        m_pending.clear();
        m_pos = 0;
        m_eof = false;
    } else {
        m_file.seek(m_encoding->bomLength());
        bool ok = false;
        m_count = countLineBytes(m_file, &ok);
        if (!ok) {
            m_error = "Cannot read file " + m_path + ": " + m_file.errorString();
            return false;
        }
    }
    m_file.seek(m_encoding->bomLength());
    return true;
}

bool FileLineRows::fill()
{
    if (m_eof)
        return false;
    const QByteArray piece = m_file.read(kPiece);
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
    m_row.fields = m_split ? m_split(m_line) : QStringList{ m_line };
    m_row.number = ++m_number;
    return &m_row;
}
