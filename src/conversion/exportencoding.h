#pragma once
// The text encoding of an export file: a UTF-8 or UTF-16 byte-order mark
// says which; a file without one is in the workstation's ANSI code page.
// Whatever the file's encoding, its text comes out as UTF-8, piece by piece.
#include <QByteArray>
#include <QStringDecoder>
#include <memory>

// The workstation's ANSI code page: "windows-1252" unless set, here or with
// the environment variable IQCONVERT_CODEPAGE (any name the text codecs know,
// such as "windows-1250" or "ISO-8859-7").
QByteArray scv_AnsiCodePage();
// Empty goes back to the default.
void scv_SetAnsiCodePage(const QByteArray &name);

class ExportEncoding
{
public:
    enum class Kind { Utf8, Utf16LE, Utf16BE, Windows1252, CodePage };

    // Looks at the first bytes of a file: the encoding and the length of its
    // byte-order mark (0 when there is none). Without a mark, codePage names
    // the encoding; a name the text codecs do not know reads as Windows-1252.
    static ExportEncoding detect(QByteArrayView head, const QByteArray &codePage);

    Kind kind() const { return m_kind; }
    int bomLength() const { return m_bom; }

    // True when the bytes are UTF-8 as they stand (nothing to convert).
    bool passesThrough(QByteArrayView bytes) const;
    // Appends the UTF-8 of the next piece of the file to out. A character
    // split between two pieces comes out whole with the second.
    void toUtf8(QByteArrayView bytes, QByteArray &out);

private:
    Kind m_kind = Kind::Windows1252;
    int m_bom = 0;
    std::shared_ptr<QStringDecoder> m_decoder;   // UTF-16 and other code pages
};
