/*
 * Keeps the document type and start date chosen for a staging conversion, checks that date before
 * a run, and fingerprints the rows the run would read. The choices are set first, then prepare
 * decides whether the run may go ahead. The fingerprint comes from the key queries the derived
 * member supplies. stagedFormSpec wraps a form's data into a catalogue entry whose factories build
 * the members.
 */
#include "stagedmember.h"
#include "stagednumbers.h"
#include "platform/readquery.h"
#include "run/runcontext.h"
#include "run/runjournal.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include <QCryptographicHash>

StagedMember::StagedMember(const StagedForm &form) : m_form(form)
{
    if (!m_form.documentTypes.isEmpty())
        m_documentType = m_form.documentTypes.last().name;
}

QStringList StagedMember::documentTypes() const
{
    QStringList names;
    if (m_form.documentTypes.isEmpty())
        return names;
    // The last type goes first because it is the default: types a, b, c come back as c, a, b.
    names << m_form.documentTypes.last().name;
    for (qsizetype i = 0; i + 1 < m_form.documentTypes.size(); ++i)
        names << m_form.documentTypes[i].name;
    return names;
}

// The name is lower-cased before the comparison, so a form must give its type names in lower case.
// An unknown name falls back to the form's last type; without types the choice stays empty.
void StagedMember::setDocumentType(const QString &name)
{
    const QStringList names = documentTypes();
    const QString n = name.toLower();
    m_documentType = names.contains(n) ? n : names.value(0);
}

bool StagedMember::prepare()
{
    if (!m_from.trimmed().isEmpty() && Staged::isoDay(m_from).isEmpty()) {
        sfg_ErrorDlg("999999", "Extract from... : " + m_from + " is not a date (yyyy/mm/dd)", m_form.code,
                     "dxProcessClick");
        return false;
    }
    return true;
}

DbConnection &StagedMember::sessionStaging() { return TnData::instance().SalvernVPN; }

DbConnection *StagedMember::readsFrom(const RunContext &context) const { return context.staging; }

bool StagedMember::inputPrint(const RunContext &context, InputPrint *print)
{
    // A context without databases (one made by hand) cannot tell.
    if (!context.staging)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qint64 rows = 0;
    DbConnection &staging = *context.staging;
    for (const QString &sql : inputKeyQueries()) {
        ReadQuery q(&staging);
        q.add(sql);
        if (!q.open())
            return false;   // then the run cannot tell: it is not asked
        const int columns = int(q.columnNames().size());
        for (; !q.eof(); q.next()) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                hash.addData(q.valueAt(c).toString().toUtf8());
                // Without a separator the values "ab", "c" and "a", "bc" would hash the same.
                hash.addData(QByteArrayView("\t"));
            }
            hash.addData(QByteArrayView("\n"));
        }
        q.close();
        hash.addData(QByteArrayView("\f"));   // where one query's rows end
    }
    // Filled only after every query was read, so a failed open leaves the caller's print
    // untouched.
    print->name = inputName();
    print->size = rows;
    print->hash = QString::fromLatin1(hash.result().toHex());
    return true;
}

FormSpec stagedFormSpec(const StagedForm &form)
{
    FormSpec f;
    f.code = form.code;
    f.caption = form.caption;
    f.command = QStringLiteral("process");
    f.clearings = { ClearOption::None, ClearOption::Truncate };
    f.defaultClearing = form.defaultClearing;
    // The factories keep this pointer and each member a reference, so the form must outlive them
    // all.
    const StagedForm *staged = &form;
    f.makeMember = [staged] { return std::unique_ptr<RunMember>(staged->makeMember()); };
    f.makeStagedRun = [staged] { return std::unique_ptr<StagedRun>(staged->makeMember()); };
    f.description = staged;
    return f;
}
