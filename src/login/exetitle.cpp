#include "exetitle.h"
#include "reportedquery.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"

QString slc_GetEXETitle(const QString &xEXEName)
{
    // The name before the first "."; a program file without an extension (as
    // on this platform) is its whole name.
    const qsizetype dot = xEXEName.indexOf('.');
    const QString program = dot >= 0 ? xEXEName.left(dot) : xEXEName;
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    if (!openReported(q,
                      { "SELECT * FROM vcMainMenu WITH (NOLOCK)", " WHERE [PgmName] = " + sfg_Quoted(program) },
                      { "SLC-004", "SQL Error on : vcMainMenu", "DataCMN", "slc_GetEXETitle", false }))
        return QString();
    const QString title = q.eof() ? QString() : q.text("DisplayName");
    q.close();
    return title;
}
