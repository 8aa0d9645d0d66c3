#pragma once
// The text encoding of the files the program reads (export files, the
// workstation settings): a UTF-8 or UTF-16 byte-order mark says which; a
// file without one is in the workstation's ANSI code page. The one decoder of
// Windows-1252 lives here.
#include <QByteArray>
#include <QStringDecoder>
#include <memory>

// The workstation's ANSI code page: "windows-1252" unless set, here or with
// the environment variable IQCONVERT_CODEPAGE (any name the text codecs know,
// such as "windows-1250" or "ISO-8859-7").
QByteArray ansiCodePage();
// Empty goes back to the default.
void setAnsiCodePage(const QByteArray &name);

// Windows-1252 text as it reads (the five unassigned bytes as the control
// characters of the same number, as Windows converts them).
QString decodeWindows1252(QByteArrayView bytes);

class TextEncoding
{
public:
    enum class Kind { Utf8, Utf16LE, Utf16BE, Windows1252, CodePage };

    // Looks at the first bytes of a file: the encoding and the length of its
    // byte-order mark (0 when there is none). Without a mark, codePage names
    // the encoding; a name the text codecs do not know reads as Windows-1252.
    static TextEncoding detect(QByteArrayView head, const QByteArray &codePage);

    Kind kind() const { return m_kind; }
    int bomLength() const { return m_bom; }

    // True when the bytes are UTF-8 as they stand (nothing to convert).
    bool passesThrough(QByteArrayView bytes) const;
    // Appends the UTF-8 of the next piece of the file to out. A character
    // split between two pieces comes out whole with the second.
    void toUtf8(QByteArrayView bytes, QByteArray &out);
    // The same, as text.
    QString decode(QByteArrayView bytes);

private:
    Kind m_kind = Kind::Windows1252;
    int m_bom = 0;
    std::shared_ptr<QStringDecoder> m_decoder;   // UTF-16 and other code pages
};
