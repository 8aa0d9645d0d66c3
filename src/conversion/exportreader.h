#pragma once
// Reads an IQ Retail export file into an ExportTable. The format:
// - one record per line (a line ends at CR LF, LF or CR); no header line;
// - fields separated by "|"; leading blanks of a field dropped, trailing
//   blanks kept;
// - a field that begins with a double quote runs to the next lone double
//   quote, two double quotes inside standing for one; it may hold line
//   breaks and "|"; text between the closing quote and the next "|" is
//   ignored;
// - a UTF-8 or UTF-16 byte-order mark gives the encoding, otherwise the
//   workstation's ANSI code page;
// - records may have different numbers of fields.
// No widgets: the caller hears of the progress and may stop the reading.
#include "exporttable.h"
#include <QByteArray>
#include <QString>

class LoadProgress
{
public:
    virtual ~LoadProgress() = default;
    // Bytes of the file read so far, and the file's size.
    virtual void loadProgress(qint64 done, qint64 total) = 0;
    // Asked between pieces of the file: true stops the reading.
    virtual bool loadCancelled() { return false; }
};

struct ExportReadResult
{
    enum class Status {
        Loaded,       // the records are in the table
        ZeroBytes,    // the file has no bytes: nothing loaded
        FileEmpty,    // bytes but no line (a byte-order mark only): "File is empty"
        OpenFailed,
        ReadFailed,
        TooLarge,     // more records, or a longer record, than the grid holds
        Cancelled,
    };
    Status status = Status::Loaded;
    QString message;   // the text to show when the load failed
    bool ok() const { return status == Status::Loaded || status == Status::ZeroBytes; }
};

class ExportReader
{
public:
    // Without a byte-order mark the file is read in this code page; the
    // default is the workstation's (ansiCodePage).
    void setCodePage(const QByteArray &name) { m_codePage = name; }
    // Bytes read at a time (progress and cancel are asked after each piece).
    void setPieceSize(qsizetype bytes) { m_pieceSize = bytes > 0 ? bytes : 1; }

    // Empties the table, then reads the file into it. On any failure the
    // table is left empty.
    ExportReadResult read(const QString &path, ExportTable &table, LoadProgress *progress = nullptr) const;

private:
    QByteArray m_codePage;
    qsizetype m_pieceSize = 1 << 20;
};
