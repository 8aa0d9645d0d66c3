#pragma once
// The lines of a text file as rows, read from disk piece by piece (a file of
// any size costs one piece of memory). Opening counts the lines first, so a
// run can show how far it is. A line ends at LF, CR LF or CR; a last line
// without an end counts; an empty line is a row too (with one empty field,
// as the splitter makes it).
//
// Without a byte-order mark the file is in the workstation's ANSI code page;
// with `readMarks` a UTF-8 or UTF-16 mark chooses the encoding (and is not
// part of the first line).
//
// Told the splitter's separator (a splitter that splits at every one of
// them and nowhere else), the counting pass also tells each line's number of
// fields: shape() holds them once the file is open, so a run can check the
// input without reading it again.
//
// Read whole, the file is taken into memory when it is opened (as UTF-8,
// about its own size) and the rows come from there: whatever happens to the
// file afterwards, the run has what was read before it started.
//
// Asked for its print (takePrint), the source hashes the file's bytes in the
// pass it makes when it opens: the file is read twice in pieces (counted,
// then its rows), once when read whole, never a third time for the print.
#include "rowsource.h"
#include "runjournal.h"
#include <QFile>
#include <QStringDecoder>
#include <functional>
#include <memory>

class TextEncoding;

class FileLineRows : public RowSource
{
public:
    using Splitter = std::function<QStringList(const QString &line)>;
    enum class Reading { Pieces, Whole };

    FileLineRows(const QString &path, Splitter split, bool readMarks = false, Reading reading = Reading::Pieces);
    ~FileLineRows() override;

    bool open() override;
    qint64 count() const override { return m_count; }
    const Row *next() override;
    const RowShape *shape() const override { return m_countFields ? &m_shape : nullptr; }
    void takePrint() override { m_takePrint = true; }
    const InputPrint *print() const override { return m_print.known() ? &m_print : nullptr; }

    // The splitter gives every line one field more than it holds of these.
    void countFields(char separator)
    {
        m_separator = separator;
        m_countFields = true;
    }

    // The text of the line last given, as read.
    const QString &lineText() const { return m_line; }

private:
    bool readWhole();
    // The opening pass of a file read in pieces: its lines (and fields) counted.
    bool countLines();
    bool fill();
    // The next piece of the file (hashed in the opening pass).
    QByteArray readPiece();
    // Every piece of the file from where it stands, to `use`; false (the
    // error kept) when the file could not be read.
    bool eachPiece(const std::function<void(const QByteArray &)> &use);
    bool takeLine(QString &line);
    bool takeWholeLine(QString &line);

    QString m_path;
    Splitter m_split;
    bool m_readMarks;
    Reading m_reading;
    QFile m_file;
    std::unique_ptr<TextEncoding> m_encoding;
    qint64 m_count = 0;
    qint64 m_number = 0;
    QString m_pending;       // decoded text not yet taken
    qsizetype m_pos = 0;     // where the next line begins in m_pending
    bool m_eof = false;
    QByteArray m_whole;      // the file read whole, as UTF-8
    qsizetype m_wholePos = 0;
    QString m_line;
    ListRow m_row;
    bool m_countFields = false;
    char m_separator = '|';
    RowShape m_shape;
    bool m_takePrint = false;
    std::unique_ptr<InputHasher> m_hasher;   // while the opening pass reads
    InputPrint m_print;
};

// Every read of an input file (an export file, a file whose print is taken)
// goes through here: a count of the bytes read by the process, so that a
// test can tell how often a run read its input.
namespace InputReads {
QByteArray read(QFile &file, qint64 maxSize);
qint64 read(QFile &file, char *data, qint64 maxSize);
// The bytes read since the process began.
qint64 bytes();
}

// A file the program is asked to read: false with the reason when it is not
// an ordinary file that can be opened (a folder, a named pipe or a device
// would block or mean nothing).
bool checkReadableFile(const QString &path, QString *error);
