/*
 * Finds out how a file's bytes are encoded and converts them piece by piece to UTF-8 or QString.
 * detect() looks for a byte-order mark first and falls back to the given code page; its result
 * then steers passesThrough(), toUtf8() and decode(). Windows-1252 is converted with the table
 * here and keeps no state, while the other conversions to text go through a QStringDecoder that
 * remembers an unfinished character. The pieces of a file therefore have to be passed in order.
 */
#include "textencoding.h"
#include <QtGlobal>
#include <cstring>

namespace {
QByteArray g_codePage;
// Set once the environment has been consulted or a name has been given, so the variable is read at
// most once and cannot replace an explicit choice.
bool g_codePageRead = false;

// Windows-1252 from 0x80 to 0x9F; 0xA0 and up are the same as Latin-1. The
// five unassigned bytes map to the control characters of the same number,
// as Windows itself converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, since a char16_t ends at 0xFFFF and the callers pass no surrogates. The
// euro sign 0x20AC becomes E2 82 AC.
void appendUtf8(char16_t u, QByteArray &out)
{
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        out.append(char(0xC0 | (u >> 6)));
        out.append(char(0x80 | (u & 0x3F)));
    } else {
        out.append(char(0xE0 | (u >> 12)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    }
}

// Gathers the bits of all bytes and tests the top bit of each only at the end, eight bytes at a
// time. Empty input counts as ASCII.
bool allAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    quint64 any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        // Copied because p need not be aligned for a 64-bit read.
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= quint8(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

bool isCp1252(const QByteArray &name)
{
    const QByteArray n = name.trimmed().toLower();
    return n == "windows-1252" || n == "cp1252" || n == "1252";
}
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char ch : bytes) {
        const quint8 b = quint8(ch);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray ansiCodePage()
{
    if (!g_codePageRead) {
        g_codePageRead = true;
        if (g_codePage.isEmpty())
            g_codePage = qgetenv("IQCONVERT_CODEPAGE").trimmed();
    }
    return g_codePage.isEmpty() ? QByteArray("windows-1252") : g_codePage;
}

void setAnsiCodePage(const QByteArray &name)
{
    g_codePage = name.trimmed();
    // Set for an empty name too: the default is then windows-1252, not the environment's value.
    g_codePageRead = true;
}

TextEncoding TextEncoding::detect(QByteArrayView head, const QByteArray &codePage)
{
    TextEncoding e;
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (head.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char c : mark)
            if (quint8(head[i++]) != c)
                return false;
        return true;
    };
    if (starts({ 0xEF, 0xBB, 0xBF })) {
        e.m_kind = Kind::Utf8;
        // The mark is only measured. The caller has to skip these bytes, or the mark would come
        // through as a character.
        e.m_bom = 3;
    } else if (starts({ 0xFF, 0xFE })) {
        e.m_kind = Kind::Utf16LE;
        e.m_bom = 2;
        e.m_decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
    } else if (starts({ 0xFE, 0xFF })) {
        e.m_kind = Kind::Utf16BE;
        e.m_bom = 2;
        e.m_decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
    } else if (!isCp1252(codePage)) {
        // With an unknown name the decoder is invalid and e keeps its initial kind, Windows1252.
        auto decoder = std::make_shared<QStringDecoder>(codePage.constData(), QStringDecoder::Flag::ConvertInitialBom);
        if (decoder->isValid()) {
            e.m_kind = Kind::CodePage;
            e.m_decoder = decoder;
        }
    }
    // The mark has been counted here; one more at the start of the text is a
    // character. A decoder carries a character split between two pieces over
    // to the next.
    return e;
}

bool TextEncoding::passesThrough(QByteArrayView bytes) const
{
    if (m_kind == Kind::Utf8)
        return true;
    // ASCII bytes are the same in Windows-1252 and UTF-8.
    if (m_kind == Kind::Windows1252)
        return allAscii(bytes);
    return false;
}

void TextEncoding::toUtf8(QByteArrayView bytes, QByteArray &out)
{
    switch (m_kind) {
    case Kind::Utf8:
        out.append(bytes);
        return;
    case Kind::Windows1252:
        // An estimate: bytes from 0x80 up grow to two or three, such as 0xE9 to C3 A9. The array
        // still grows if it falls short.
        out.reserve(out.size() + bytes.size() + bytes.size() / 8);
        for (char ch : bytes) {
            const quint8 b = quint8(ch);
            if (b < 0x80)
                out.append(ch);
            else
                appendUtf8(b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b), out);
        }
        return;
    default:
        // detect() sets a decoder for each kind that gets here. Copies of this object share it,
        // and with it the unfinished character.
        out.append(QString(m_decoder->decode(bytes)).toUtf8());
        return;
    }
}

QString TextEncoding::decode(QByteArrayView bytes)
{
    switch (m_kind) {
    case Kind::Utf8:
        // A character split between two pieces comes out whole with the second.
        if (!m_decoder)
            m_decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf8);
        return m_decoder->decode(bytes);
    case Kind::Windows1252:
        return decodeWindows1252(bytes);
    default:
        return m_decoder->decode(bytes);
    }
}
