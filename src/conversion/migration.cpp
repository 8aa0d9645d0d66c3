#include "migration.h"
#include "migrationresume.h"
#include "exportreader.h"
#include "exporttable.h"
#include "formcatalogue.h"
#include "gridrows.h"
#include "platform/dbconnection.h"
#include "platform/readquery.h"
#include "platform/sqltext/sqlliteral.h"
#include "run/insertbuilder.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/rowsource.h"
#include "session/batchtarget.h"
#include "staging/stagingload.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

// ---- The plan.

// The file of that name in the folder, whatever the case of its letters.
QString findExport(const QString &folder, const QString &name)
{
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.absoluteFilePath(name);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    return QString();
}

bool yes(const QVariant &v)
{
    const QString t = v.toString().trimmed().toLower();
    return t == "1" || t == "yes" || t == "true" || t == "y";
}

// ---- What the statements write.

// What an INSERT's shape says for the control totals, worked out once per
// shape (every row of a builder shares it).
struct InsertHead
{
    QString table;
    QStringList columns;
    int groupAt = -1;                  // the position of the table's group column
    QList<QList<int>> sumsAt;          // per control sum, the positions of its columns
};

// The control totals of a table: its rows and the sums of its control
// columns, grouped where a column tells its kinds apart, by sign where the
// sign means something (debits and credits, balances owed and in credit).
struct ControlSum
{
    const char *label;
    QStringList columns;   // added together
};
struct TableControls
{
    const char *table;
    const char *groupBy;   // "" for none
    QList<ControlSum> sums;
    bool bySign;
};

const QList<TableControls> &tableControls()
{
    static const QStringList aged{ "DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "DOver" };
    static const QList<TableControls> controls{
        { "DEBBalance", "", { { "aged balance", aged } }, true },
        { "CRDBalances", "", { { "aged balance", aged } }, true },
        { "DEBTxan", "TxTp", { { "Amount", { "Amount" } } }, true },
        { "CRDTxans", "TxTp", { { "Amount", { "Amount" } } }, true },
        { "STKBalance", "", { { "on hand", { "Onhand" } } }, false },
        { "STKTxan", "TxTp", { { "Amount", { "Amount" } }, { "Qty", { "Qty" } } }, false },
        { "DOCHeader", "TxTp", { { "total incl", { "TotalIncl" } }, { "total excl", { "TotalExcl" } } }, false },
        { "STKGRVHead", "TxTp", { { "total incl", { "DocTotalIncl" } }, { "total excl", { "DocTotalExcl" } } }, false },
    };
    return controls;
}

const TableControls *controlsOf(const QString &table)
{
    for (const TableControls &c : tableControls())
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString groupSuffix(const TableControls *c, const QString &group)
{
    return c && *c->groupBy ? QString(" %1=%2").arg(QLatin1String(c->groupBy), group.trimmed().toUpper()) : QString();
}

int columnAt(const QStringList &columns, const QString &name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

InsertHead makeHead(const InsertShape &shape)
{
    InsertHead h;
    h.table = shape.table;
    if (h.table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        h.table = h.table.mid(4);
    h.columns = shape.columns;
    if (const TableControls *c = controlsOf(h.table)) {
        if (*c->groupBy)
            h.groupAt = columnAt(h.columns, QLatin1String(c->groupBy));
        for (const ControlSum &sum : c->sums) {
            QList<int> at;
            for (const QString &col : sum.columns)
                if (const int i = columnAt(h.columns, col); i >= 0)
                    at << i;
            h.sumsAt << at;
        }
    }
    return h;
}

// The controls one row of a table adds: name -> value.
QList<QPair<QString, double>> rowControls(const InsertHead &h, const QStringList &values)
{
    const TableControls *c = controlsOf(h.table);
    const QString suffix = groupSuffix(c, h.groupAt >= 0 ? values.value(h.groupAt) : QString());
    QList<QPair<QString, double>> out{ { "rows" + suffix, 1 } };
    if (!c)
        return out;
    for (qsizetype k = 0; k < c->sums.size(); ++k) {
        const ControlSum &s = c->sums[k];
        double sum = 0;
        for (int i : h.sumsAt[k])
            sum += values.value(i).trimmed().toDouble();
        if (c->bySign) {
            if (sum > 0)
                out << qMakePair(QString::fromLatin1(s.label) + "+" + suffix, sum);
            else if (sum < 0)
                out << qMakePair(QString::fromLatin1(s.label) + "-" + suffix, sum);
        } else {
            out << qMakePair(QString::fromLatin1(s.label) + suffix, sum);
        }
    }
    return out;
}

bool isNumberText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;   // an empty literal converts to 0
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

bool wholeEmptyRow(const Row &row) { return row.fieldCount() <= 1 && row.field(0).isEmpty(); }

DbConnection *targetOf(const MigrationStep &step, const RunContext &context)
{
    return step.form->command == QLatin1String("load") ? context.staging : context.company;
}

QString now() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss"); }

// The rows of a source from record `from` on (their numbers kept): a step
// that stopped resumes where it stopped, its rows before being in the target.
class RowsFrom : public RowSource
{
public:
    RowsFrom(RowSource &rows, qint64 from) : m_rows(rows), m_from(from) {}
    bool open() override { return m_rows.open(); }
    qint64 count() const override
    {
        const qint64 all = m_rows.count();
        return all < 0 ? all : std::max<qint64>(0, all - (m_from - 1));
    }
    const Row *next() override
    {
        const Row *row = m_rows.next();
        while (row && row->number < m_from)
            row = m_rows.next();
        return row;
    }
    QString error() const override { return m_rows.error(); }

private:
    RowSource &m_rows;
    qint64 m_from;
};

// A hash of the fields of the records before `before`, as the step reads them.
QString recordsHash(const MigrationStep &step, RunContext &context, qint64 before)
{
    StepInput input;
    if (!openStepInput(step, context, &input) || !input.rows->open())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (const Row *row = input.rows->next()) {
        if (row->number >= before)
            break;
        for (int i = 0; i < row->fieldCount(); ++i) {
            hash.addData(row->field(i).toUtf8());
            hash.addData("|");
        }
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex());
}

// ---- The migration's journal: the steps a migration completed.

QString journalPath(const RunContext &context)
{
    return context.logPath.isEmpty() ? QString() : context.logPath + "MigrationJournal.txt";
}

void journalWrite(const RunContext &context, const QString &key, const QString &event, const QString &form,
                  const QString &hash)
{
    const QString path = journalPath(context);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write((now() + '\t' + key + '\t' + event + '\t' + form + '\t' + hash + '\n').toUtf8());
}

// A step that stopped after writing its first records (and clears nothing):
// the record it stopped at and a hash of those before it.
struct StoppedStep
{
    qint64 at = 0;
    QString hash;
};

// form -> the hash of the input it completed, since the migration last began
// afresh; and the steps that stopped since.
// A step begun and never ended (its process was killed) keeps its "begun"
// text in `begun`.
QMap<QString, QString> journalDone(const RunContext &context, const QString &key,
                                   QMap<QString, StoppedStep> *stopped = nullptr,
                                   QMap<QString, QString> *begun = nullptr)
{
    QMap<QString, QString> done;
    QFile f(journalPath(context));
    if (!f.open(QIODevice::ReadOnly))
        return done;
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split('\t');
        if (p.size() < 4 || p[1] != key)
            continue;
        if (p[2] == "again") {
            done.clear();
            if (stopped)
                stopped->clear();
            if (begun)
                begun->clear();
        } else if (p[2] == "done") {
            done.insert(p[3], p.value(4));
            if (stopped)
                stopped->remove(p[3]);
            if (begun)
                begun->remove(p[3]);
        } else if (p[2] == "stopped") {
            if (stopped)
                (*stopped)[p[3]] = StoppedStep{ p.value(4).section(' ', 0, 0).toLongLong(), p.value(4).section(' ', 1) };
            if (begun)
                begun->remove(p[3]);
        } else if (p[2] == "ended" || p[2] == "begun") {
            if (begun) {
                if (p[2] == "begun") {
                    (*begun)[p[3]] = p.value(4);
                    if (stopped)
                        stopped->remove(p[3]);   // it ran again since it stopped
                }
                else
                    begun->remove(p[3]);
            }
        }
    }
    return done;
}

}

// ---- The plan.

int migrationRank(const FormSpec &form)
{
    if (form.command == QLatin1String("load"))
        return 2;
    if (form.command == QLatin1String("process"))
        return 3;
    return form.transactions ? 1 : 0;
}

bool MigrationPlan::make(const QString &folder, const QString &planFile, MigrationPlan *plan, QString *error)
{
    *plan = MigrationPlan();
    if (!QFileInfo(folder).isDir()) {
        *error = "the folder " + folder + " is not there";
        return false;
    }
    plan->folder = QDir(folder).absolutePath();
    std::unique_ptr<QSettings> ini;
    if (!planFile.isEmpty()) {
        if (!QFileInfo(planFile).isFile()) {
            *error = "the plan " + planFile + " is not there";
            return false;
        }
        plan->planFile = QFileInfo(planFile).absoluteFilePath();
        ini = std::make_unique<QSettings>(planFile, QSettings::IniFormat);
        for (const QString &group : ini->childGroups())
            if (!findForm(group.toUpper())) {
                *error = "the plan names no form " + group;
                return false;
            }
    }
    const auto planValue = [&](const FormSpec &form, const char *key) -> QVariant {
        if (!ini)
            return QVariant();
        for (const QString &group : ini->childGroups())
            if (group.compare(form.code, Qt::CaseInsensitive) == 0)
                return ini->value(group + '/' + QLatin1String(key));
        return QVariant();
    };

    QList<const FormSpec *> forms;
    for (const FormSpec &f : formCatalogue())
        forms << &f;
    std::stable_sort(forms.begin(), forms.end(),
                     [](const FormSpec *a, const FormSpec *b) { return migrationRank(*a) < migrationRank(*b); });
    bool anyLoad = false;
    for (const FormSpec *form : forms) {
        if (yes(planValue(*form, "Skip"))) {
            plan->leftOut << form->code + ": skipped by the plan";
            continue;
        }
        MigrationStep step;
        step.form = form;
        if (form->command != QLatin1String("process")) {
            const QString name = planValue(*form, "File").toString().trimmed();
            const QString wanted = name.isEmpty() ? form->layout.file : name;
            step.file = findExport(plan->folder, wanted);
            if (step.file.isEmpty()) {
                plan->leftOut << form->code + ": " + wanted + " not found";
                continue;
            }
            if (form->command == QLatin1String("load"))
                anyLoad = true;
        } else if (!anyLoad) {
            plan->leftOut << form->code + ": no staging file found";
            continue;
        }
        step.clear = form->defaultClearing;
        const QString clear = planValue(*form, "Clear").toString().trimmed().toLower();
        if (!clear.isEmpty()) {
            const std::optional<ClearOption> c = clearingOf(*form, clear);
            if (!c) {
                *error = "the plan's Clear=" + clear + " is not offered by " + form->code + " ("
                    + clearingNames(*form).join(", ") + ")";
                return false;
            }
            step.clear = *c;
        }
        step.allOrNothing = yes(planValue(*form, "AllOrNothing"));
        plan->steps << step;
    }
    return true;
}

QString MigrationPlan::key() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(folder.toUtf8());
    if (!planFile.isEmpty()) {
        QFile f(planFile);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// ---- The input of a step.

bool openStepInput(const MigrationStep &step, RunContext &context, StepInput *input)
{
    const FormSpec &form = *step.form;
    if (form.command == QLatin1String("convert")) {
        auto grid = std::make_shared<ExportTable>();
        const ExportReadResult read = ExportReader().read(step.file, *grid);
        if (!read.ok()) {
            input->error = read.message;
            return false;
        }
        input->member = form.makeMember();
        input->member->windowShown();
        input->rows = std::make_unique<GridRows>(*grid);
        input->keep = grid;
        return true;
    }
    if (form.command == QLatin1String("load")) {
        std::unique_ptr<RunMember> member = form.makeMember();
        auto *load = dynamic_cast<StagingLoad *>(member.get());
        if (!load) {
            input->error = form.code + " is not a staging loader";
            return false;
        }
        load->windowShown();
        QStringList names;
        if (!load->findTable() || !load->loadFields(&names)) {
            input->error = "the staging table " + load->form().table + " cannot be read or is missing";
            return false;
        }
        input->rows = load->fileRows(step.file);
        input->member = std::move(member);
        return true;
    }
    std::unique_ptr<StagedRun> staged = form.makeStagedRun ? form.makeStagedRun() : nullptr;
    if (!staged) {
        input->error = form.code + " is not a conversion of the staging tables";
        return false;
    }
    staged->windowShown();
    if (!step.docType.isEmpty())
        staged->setDocumentType(step.docType);
    if (step.fromGiven)
        staged->setFromDate(step.fromDate);
    if (!staged->prepare()) {
        input->error = form.code + ": the staging tables cannot be converted as they stand";
        return false;
    }
    input->rows = staged->makeSource(context);
    input->member = std::move(staged);
    return true;
}

WrittenInput learnWrites(const MigrationStep &step, RunContext &context, qint64 from)
{
    QElapsedTimer clock;
    clock.start();
    WrittenInput w;
    StepInput input;
    if (!openStepInput(step, context, &input)) {
        w.error = input.error;
        return w;
    }
    if (!input.rows->open()) {
        w.error = input.rows->error();
        return w;
    }
    RunMember &member = *input.member;
    if (!member.beforeRun(context)) {
        w.error = step.form->code + " refused to start";
        return w;
    }
    w.read = true;
    QHash<QString, int> keyIndex;
    // Per head: what it says, and what its columns were written.
    QHash<QString, InsertHead> heads;
    QHash<QString, QList<WrittenColumn>> written;
    const bool byPosition = member.lastFieldRead() >= 0 || member.exportLayout().width > 0;
    while (const Row *row = input.rows->next()) {
        if (row->number < from)
            continue;
        if (byPosition && !member.emptyLinesAreRecords() && wholeEmptyRow(*row))
            continue;
        ++w.rows;
        QList<RowBatch> batches;
        const RowResult r = member.rowBatches(*row, context, batches);
        if (r.verdict != RowResult::Verdict::Write) {
            // A row that would stop the run is learnt past: the rows after
            // it are what the run would not reach.
            w.rowsLeftOut.insert(row->number, r.reason.isEmpty() ? QStringLiteral("left out") : r.reason);
            continue;
        }
        QList<QPair<int, double>> mine;
        for (const RowBatch &b : std::as_const(batches))
            for (const SqlStatement &s : b.statements) {
                // Only the rows' INSERTs write what is checked and counted.
                const InsertShape *shape = s.shape();
                if (!shape)
                    continue;
                const QString &key = shape->head;
                auto h = heads.find(key);
                if (h == heads.end()) {
                    h = heads.insert(key, makeHead(*shape));
                    written.insert(key, QList<WrittenColumn>(h->columns.size()));
                }
                const QStringList &values = s.values();
                if (values.size() != h->columns.size())
                    continue;
                QList<WrittenColumn> &cols = written[key];
                for (qsizetype i = 0; i < values.size(); ++i) {
                    WrittenColumn &c = cols[i];
                    const QString &v = values[i];
                    if (v.size() > c.widest) {
                        c.widest = int(v.size());
                        c.widestRow = row->number;
                    }
                    if (c.text.isEmpty() && !isNumberText(v)) {
                        c.text = v;
                        c.textRow = row->number;
                    }
                }
                for (const auto &[name, value] : rowControls(*h, values)) {
                    w.totals[h->table][name] += value;
                    const QString control = h->table + '\t' + name;
                    auto it = keyIndex.find(control);
                    if (it == keyIndex.end()) {
                        it = keyIndex.insert(control, int(w.controlKeys.size()));
                        w.controlKeys << control;
                    }
                    mine << qMakePair(*it, value);
                }
            }
        if (!mine.isEmpty())
            w.byRow.insert(row->number, mine);
    }
    // What every head wrote, by table and column.
    for (auto h = heads.cbegin(); h != heads.cend(); ++h) {
        const QList<WrittenColumn> &cols = written[h.key()];
        QMap<QString, WrittenColumn> &out = w.columns[h->table];
        for (qsizetype i = 0; i < cols.size(); ++i) {
            WrittenColumn &c = out[h->columns[i]];
            if (cols[i].widest > c.widest) {
                c.widest = cols[i].widest;
                c.widestRow = cols[i].widestRow;
            }
            if (c.text.isEmpty() && !cols[i].text.isEmpty()) {
                c.text = cols[i].text;
                c.textRow = cols[i].textRow;
            }
        }
    }
    if (!input.rows->error().isEmpty()) {
        w.read = false;
        w.error = input.rows->error();
    }
    RunSummary ignored;
    member.afterRun(ignored);
    w.seconds = clock.nsecsElapsed() / 1e9;
    return w;
}

// ---- The check.

QString checkColumnsSql(const QString &table)
{
    return "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
           "WHERE TABLE_NAME = "
        + sfg_Quoted(table) + " ORDER BY ORDINAL_POSITION";
}

QString checkRightsSql(const QString &table)
{
    const QString object = sfg_Quoted("dbo." + table);
    return "SELECT HAS_PERMS_BY_NAME(" + object + ", 'OBJECT', 'INSERT') AS CanInsert, HAS_PERMS_BY_NAME(" + object
        + ", 'OBJECT', 'DELETE') AS CanDelete, HAS_PERMS_BY_NAME(" + object + ", 'OBJECT', 'ALTER') AS CanTruncate";
}

namespace {
TargetColumn columnOf(const QString &type, int length)
{
    static const QStringList numbers{ "int", "bigint", "smallint", "tinyint", "bit", "float", "real", "decimal",
                                      "numeric", "money", "smallmoney", "integer", "double" };
    TargetColumn c;
    const QString t = type.trimmed().toLower();
    const QString base = t.section('(', 0, 0).trimmed().section(' ', 0, 0);
    c.number = numbers.contains(base);
    if (!c.number) {
        c.width = length;
    }
    return c;
}
}

namespace {
// The tables read since the cache was last forgotten: the schema holds still
// while a migration or a check runs.
QHash<QString, TargetTable> &targetCache()
{
    static QHash<QString, TargetTable> cache;
    return cache;
}
TargetTable readTargetTableNow(DbConnection *db, const QString &table);
}

void forgetTargetTables() { targetCache().clear(); }

TargetTable readTargetTable(DbConnection *db, const QString &table)
{
    if (!db || !db->isOpen())
        return TargetTable();
    const QString key = db->name() + '\t' + db->databaseName() + '\t' + table.toUpper();
    auto it = targetCache().constFind(key);
    if (it != targetCache().cend())
        return *it;
    const TargetTable t = readTargetTableNow(db, table);
    targetCache().insert(key, t);
    return t;
}

namespace {
TargetTable readTargetTableNow(DbConnection *db, const QString &table)
{
    TargetTable t;
    if (!db || !db->isOpen())
        return t;
    const auto add = [&](const QString &name, const TargetColumn &c) {
        t.columns.insert(name.toUpper(), c);
        t.names.insert(name.toUpper(), name);
    };
    ReadQuery columns(db);
    columns.add(checkColumnsSql(table));
    if (!columns.open())
        return t;
    while (!columns.eof()) {
        // CHARACTER_MAXIMUM_LENGTH is -1 for max, NULL for numbers.
        add(columns.text("COLUMN_NAME"),
            columnOf(columns.text("DATA_TYPE"), std::max(0, columns.value("CHARACTER_MAXIMUM_LENGTH").toInt())));
        columns.next();
    }
    columns.close();
    t.exists = !t.columns.isEmpty();
    if (db->isSqlite()) {
        // The embedded engine has no users: the rights are the file's, and a
        // file that cannot be written takes nothing.
        const QString file = embeddedDatabasePath(db->databaseName());
        t.canInsert = t.canDelete = t.canTruncate = QFileInfo(file).isWritable();
        return t;
    }
    ReadQuery rights(db);
    rights.add(checkRightsSql(table));
    if (rights.open() && !rights.eof()) {
        t.canInsert = rights.value("CanInsert").toInt() == 1;
        t.canDelete = rights.value("CanDelete").toInt() == 1;
        t.canTruncate = rights.value("CanTruncate").toInt() == 1;
    }
    rights.close();
    return t;
}

}

QStringList clearedTables(const MigrationStep &step, const RunContext &context)
{
    if (step.clear == ClearOption::None)
        return {};
    const std::unique_ptr<RunMember> member = step.form->makeMember();
    QStringList tables;
    for (const QString &s : member->clearingBatches(context).of(step.clear)) {
        static const QRegularExpression name("(?:TRUNCATE\\s+TABLE|DELETE\\s+FROM)\\s+(?:dbo\\.)?\\[?(\\w+)",
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = name.match(s);
        if (m.hasMatch())
            tables << m.captured(1);
    }
    return tables;
}

FormCheck checkForm(const MigrationStep &step, const WrittenInput &writes, RunContext &context)
{
    FormCheck check;
    check.form = step.form->code;
    check.checked = true;
    if (!writes.read) {
        check.reasons << "the input cannot be read: " + writes.error;
        return check;
    }
    DbConnection *db = targetOf(step, context);
    const QString file = step.file.isEmpty() ? QString() : QFileInfo(step.file).fileName() + " ";
    for (auto t = writes.columns.cbegin(); t != writes.columns.cend(); ++t) {
        const TargetTable target = readTargetTable(db, t.key());
        if (!target.exists) {
            check.reasons << "table " + t.key() + " is missing";
            continue;
        }
        if (!target.canInsert)
            check.reasons << "no right to insert into " + t.key();
        for (auto c = t->cbegin(); c != t->cend(); ++c) {
            const auto col = target.columns.constFind(c.key().toUpper());
            if (col == target.columns.cend()) {
                check.reasons << "column " + t.key() + "." + c.key() + " is missing";
                continue;
            }
            if (col->number && !c->text.isEmpty())
                check.reasons << QString("column %1.%2 holds numbers, but %3record %4 writes the text '%5' into it")
                                     .arg(t.key(), c.key(), file)
                                     .arg(c->textRow)
                                     .arg(c->text.left(40));
            else if (!col->number && col->width > 0 && c->widest > col->width)
                check.reasons << QString("column %1.%2 holds %3 characters, but %4record %5 writes %6")
                                     .arg(t.key(), c.key())
                                     .arg(col->width)
                                     .arg(file)
                                     .arg(c->widestRow)
                                     .arg(c->widest);
        }
    }
    for (const QString &table : clearedTables(step, context)) {
        const TargetTable target = readTargetTable(db, table);
        if (!target.exists)
            check.reasons << "table " + table + " (cleared first) is missing";
        else if (step.clear == ClearOption::Truncate && !target.canTruncate)
            check.reasons << "no right to truncate " + table;
        else if (step.clear == ClearOption::Delete && !target.canDelete)
            check.reasons << "no right to delete from " + table;
    }
    return check;
}

QList<FormCheck> checkPlan(const MigrationPlan &plan, RunContext &context)
{
    forgetTargetTables();
    QList<FormCheck> checks;
    for (const MigrationStep &step : plan.steps)
        checks << checkForm(step, learnWrites(step, context), context);
    return checks;
}

// ---- Reconciliation.

bool ControlLine::agrees() const { return std::fabs(target + explained - input) < 0.005; }

bool Reconciliation::balanced() const
{
    return std::all_of(lines.cbegin(), lines.cend(), [](const ControlLine &l) { return l.agrees(); });
}

bool Reconciliation::whole() const
{
    // Every total arrived; records the member leaves out on purpose do not
    // count against it, so long as each is named.
    return std::all_of(lines.cbegin(), lines.cend(), [](const ControlLine &l) {
        return l.table == kRecords ? l.agrees() : std::fabs(l.target - l.input) < 0.005;
    });
}

QMap<QString, ControlTotals> targetTotals(const MigrationStep &step, const WrittenInput &writes, RunContext &context)
{
    QMap<QString, ControlTotals> totals;
    DbConnection *db = targetOf(step, context);
    for (auto t = writes.columns.cbegin(); t != writes.columns.cend(); ++t) {
        const TargetTable target = readTargetTable(db, t.key());
        if (!target.exists)
            continue;
        const TableControls *c = controlsOf(t.key());
        const QString group = c && *c->groupBy ? QString::fromLatin1(c->groupBy) : QString();
        QStringList select;
        select << (group.isEmpty() ? QStringLiteral("''") : "[" + group + "]") << "count(*)";
        if (c)
            for (const ControlSum &s : c->sums) {
                QStringList parts;
                for (const QString &col : s.columns)
                    if (target.columns.contains(col.toUpper()))
                        parts << "COALESCE([" + target.names.value(col.toUpper()) + "], 0)";
                const QString sum = parts.isEmpty() ? QStringLiteral("0") : "(" + parts.join(" + ") + ")";
                if (c->bySign)
                    select << "SUM(CASE WHEN " + sum + " > 0 THEN " + sum + " ELSE 0 END)"
                           << "SUM(CASE WHEN " + sum + " < 0 THEN " + sum + " ELSE 0 END)";
                else
                    select << "SUM(" + sum + ")";
            }
        QString sql = "SELECT " + select.join(", ") + " FROM " + t.key();
        if (target.columns.contains("CO"))
            sql += " WHERE CO = " + sfg_Quoted(context.co);
        if (!group.isEmpty())
            sql += " GROUP BY [" + group + "]";
        ReadQuery q(db);
        q.add(sql);
        if (!q.open())
            continue;
        ControlTotals &out = totals[t.key()];
        while (!q.eof()) {
            const QString suffix = groupSuffix(c, q.valueAt(0).toString());
            out["rows" + suffix] += q.valueAt(1).toDouble();
            int at = 2;
            if (c)
                for (const ControlSum &s : c->sums) {
                    if (c->bySign) {
                        out[QString::fromLatin1(s.label) + "+" + suffix] += q.valueAt(at++).toDouble();
                        out[QString::fromLatin1(s.label) + "-" + suffix] += q.valueAt(at++).toDouble();
                    } else {
                        out[QString::fromLatin1(s.label) + suffix] += q.valueAt(at++).toDouble();
                    }
                }
            q.next();
        }
        q.close();
    }
    return totals;
}

Reconciliation reconcile(const WrittenInput &writes, const QMap<QString, ControlTotals> &before,
                         const QMap<QString, ControlTotals> &after, const RunSummary &summary,
                         const QStringList &cleared)
{
    // The rows of the input that did not arrive: those that failed, and,
    // when the run ended early, those it never reached.
    QMap<qint64, QString> missing;
    const qint64 stoppedAt = summary.failedRows.isEmpty() ? 0 : summary.failedRows.last();
    for (qint64 r : summary.failedRows)
        missing.insert(r, r == stoppedAt && !summary.stopReason.isEmpty() ? "failed: " + summary.stopReason
                                                                        : QStringLiteral("failed"));
    const bool ended = !summary.completed();
    if (ended)
        for (auto it = writes.byRow.cbegin(); it != writes.byRow.cend(); ++it)
            if (it.key() > stoppedAt && !missing.contains(it.key()))
                missing.insert(it.key(), stoppedAt > 0 ? QStringLiteral("not reached: the run stopped before it")
                                                       : QStringLiteral("not reached: the run did not start"));

    // What the missing rows would have added, per control.
    QMap<QString, double> explained;
    QMap<QString, QStringList> rowsOf;
    for (auto m = missing.cbegin(); m != missing.cend(); ++m) {
        const auto contributions = writes.byRow.value(m.key());
        for (const auto &[index, value] : contributions) {
            const QString &key = writes.controlKeys[index];
            explained[key] += value;
            QStringList &rows = rowsOf[key];
            if (rows.size() < 5)
                rows << "record " + QString::number(m.key()) + " (" + m.value() + ")";
            else if (rows.size() == 5)
                rows << "and more";
        }
    }

    Reconciliation r;
    {
        // The records: those read, those written, and every one that was not.
        ControlLine records;
        records.table = Reconciliation::kRecords;
        records.control = QStringLiteral("records");
        records.input = writes.rows;
        records.target = summary.rowsWritten;
        QMap<qint64, QString> notWritten = missing;
        for (auto it = writes.rowsLeftOut.cbegin(); it != writes.rowsLeftOut.cend(); ++it)
            if (!notWritten.contains(it.key()))
                notWritten.insert(it.key(), (it.key() > stoppedAt && ended ? QStringLiteral("not reached; ") : QString())
                                                + "left out: " + it.value());
        if (ended && stoppedAt > 0 && !notWritten.contains(stoppedAt))
            notWritten.insert(stoppedAt, "failed: " + summary.stopReason);
        records.explained = double(notWritten.size());
        for (auto it = notWritten.cbegin(); it != notWritten.cend() && records.rows.size() <= 5; ++it)
            records.rows << (records.rows.size() == 5 ? QStringLiteral("and more")
                                                      : "record " + QString::number(it.key()) + " (" + it.value() + ")");
        if (!(summary.outcome == RunSummary::Outcome::NoData && writes.rows == 0))
            r.lines << records;
    }
    QStringList tables = writes.totals.keys();
    for (const QString &t : after.keys())
        if (!tables.contains(t))
            tables << t;
    for (const QString &table : std::as_const(tables)) {
        QStringList controls = writes.totals.value(table).keys();
        for (const QString &c : after.value(table).keys())
            if (!controls.contains(c))
                controls << c;
        const bool wasCleared = std::any_of(cleared.cbegin(), cleared.cend(),
                                            [&](const QString &t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
        for (const QString &control : std::as_const(controls)) {
            ControlLine line;
            line.table = table;
            line.control = control;
            line.input = writes.totals.value(table).value(control);
            line.target = after.value(table).value(control) - (wasCleared ? 0 : before.value(table).value(control));
            const QString key = table + '\t' + control;
            line.explained = explained.value(key);
            line.rows = rowsOf.value(key);
            if (line.input == 0 && line.target == 0 && line.explained == 0)
                continue;
            r.lines << line;
        }
    }
    return r;
}

// ---- The run.

bool MigrationResult::completed() const
{
    if (!ready)
        return false;
    return std::all_of(steps.cbegin(), steps.cend(), [](const StepOutcome &s) {
        return s.doneBefore
            || (s.ran && ((s.summary.completed() && s.summary.failures() == 0) || s.summary.outcome == RunSummary::Outcome::NoData)
                && s.reconciliation.whole());
    });
}

QString MigrationResult::verdict() const
{
    if (!ready) {
        QStringList forms;
        for (const FormCheck &c : checks)
            if (!c.ready())
                forms << c.form;
        return "NOT STARTED: the target is not ready for " + forms.join(", ") + "; nothing was changed";
    }
    int done = 0, failed = 0, notRun = 0, unbalanced = 0;
    QString firstFailed;
    for (const StepOutcome &s : steps) {
        if (s.doneBefore || (s.ran && s.summary.completed() && s.summary.failures() == 0)
            || s.summary.outcome == RunSummary::Outcome::NoData) {
            ++done;
            if (s.ran && !s.reconciliation.whole())
                ++unbalanced;
        } else if (s.ran) {
            ++failed;
            if (firstFailed.isEmpty())
                firstFailed = s.step.form->code;
        } else {
            ++notRun;
        }
    }
    if (completed())
        return QString("COMPLETE: %1 of %1 steps done, every total reconciles").arg(steps.size());
    QString text = QString("INCOMPLETE: %1 of %2 steps done").arg(done).arg(steps.size());
    if (failed)
        text += QString(", %1 failed (first %2)").arg(failed).arg(firstFailed);
    if (notRun)
        text += QString(", %1 not run").arg(notRun);
    if (unbalanced)
        text += QString(", %1 with totals that differ").arg(unbalanced);
    return text;
}

MigrationResult runMigration(const MigrationPlan &plan, const MigrationOptions &options, RunContext &context,
                             MigrationObserver &observer)
{
    QElapsedTimer clock;
    clock.start();
    forgetTargetTables();
    MigrationResult result;
    result.started = now();
    const int n = int(plan.steps.size());
    const QString key = plan.key();

    // The check: what every file form would write, against its target. The
    // conversions of the staging tables are checked when their rows are
    // there, before their own step.
    QHash<int, WrittenInput> learnt;
    for (int k = 0; k < n; ++k) {
        const MigrationStep &step = plan.steps[k];
        if (step.file.isEmpty())
            continue;
        learnt.insert(k, learnWrites(step, context));
        const FormCheck check = checkForm(step, learnt[k], context);
        result.checks << check;
        if (!check.ready())
            result.ready = false;
    }
    result.checkSeconds = clock.nsecsElapsed() / 1e9;
    for (const MigrationStep &step : plan.steps) {
        StepOutcome o;
        o.step = step;
        result.steps << o;
    }
    if (!result.ready) {
        result.seconds = clock.nsecsElapsed() / 1e9;
        return result;
    }

    if (options.again)
        journalWrite(context, key, "again", QString(), QString());
    QMap<QString, StoppedStep> stoppedSteps;
    QMap<QString, QString> begunSteps;
    const QMap<QString, QString> done = journalDone(context, key, &stoppedSteps, &begunSteps);
    journalWrite(context, key, "start", QString(), plan.folder);

    bool stopped = false;
    for (int k = 0; k < n && !stopped; ++k) {
        StepOutcome &o = result.steps[k];
        const MigrationStep &step = plan.steps[k];
        QElapsedTimer stepClock;
        stepClock.start();
        if (!step.file.isEmpty())
            o.print = InputPrint::ofFile(step.file);
        const QString hash = step.file.isEmpty() ? QStringLiteral("staging") : o.print.hash;
        if (done.contains(step.form->code) && done.value(step.form->code) == hash) {
            o.doneBefore = true;
            observer.stepEnded(k + 1, n, o);
            continue;
        }
        QElapsedTimer checkClock;
        checkClock.start();
        // A step that clears nothing and stopped after writing its first
        // records goes on at the record it stopped at, when those before
        // it are still the same; when they are not, it does not run again
        // (they would be written twice).
        qint64 from = 1;
        if (stoppedSteps.contains(step.form->code) && step.clear == ClearOption::None) {
            const StoppedStep was = stoppedSteps.value(step.form->code);
            if (recordsHash(step, context, was.at) == was.hash) {
                from = was.at;
                observer.note(QString("%1 resumes at record %2: the records before it were written by the last run")
                                  .arg(step.form->code)
                                  .arg(from));
            } else {
                o.ran = true;
                o.summary.form = step.form->code;
                o.summary.outcome = RunSummary::Outcome::NotStarted;
                o.summary.stopReason = QString("the last run stopped at record %1 after writing the records before it, "
                                               "and those have changed since; clear them (Clear= in the plan) or "
                                               "run with --again")
                                           .arg(was.at);
                observer.stepEnded(k + 1, n, o);
                stopped = !options.continueAfterFailure;
                continue;
            }
        } else if (begunSteps.contains(step.form->code) && step.clear == ClearOption::None && !step.file.isEmpty()) {
            // Killed while it ran: it goes on at the first record whose rows
            // are not in the target, when its file is the same.
            const std::optional<BegunStep> was = parseBegun(begunSteps.value(step.form->code));
            qint64 reached = 0;
            if (was && was->hash == hash) {
                QMap<QString, qint64> added = tableRows(targetOf(step, context), was->rows.keys());
                for (auto a = added.begin(); a != added.end(); ++a)
                    a.value() -= was->rows.value(a.key());
                reached = recordReached(step, context, was->from, added);
            }
            if (reached > 0) {
                from = reached;
                observer.note(QString("%1 resumes at record %2: the last run was stopped there, the records before it "
                                      "are in the target")
                                  .arg(step.form->code)
                                  .arg(from));
            } else {
                o.ran = true;
                o.summary.form = step.form->code;
                o.summary.outcome = RunSummary::Outcome::NotStarted;
                o.summary.stopReason = was && was->hash != hash
                    ? QString("the last run was stopped while it ran, and the file has changed since; clear what it "
                              "wrote (Clear= in the plan) or run with --again")
                    : QString("the last run was stopped while it ran, and the rows it left in the target are not "
                              "those of its first records; clear them (Clear= in the plan) or run with --again");
                observer.stepEnded(k + 1, n, o);
                stopped = !options.continueAfterFailure;
                continue;
            }
        }
        WrittenInput writes = learnt.contains(k) && from == 1 ? learnt.take(k) : learnWrites(step, context, from);
        if (step.file.isEmpty()) {
            o.check = checkForm(step, writes, context);
            result.checks << o.check;
        } else {
            for (const FormCheck &c : std::as_const(result.checks))
                if (c.form == step.form->code)
                    o.check = c;
        }
        o.ran = true;
        if (!o.check.ready()) {
            o.summary.form = step.form->code;
            o.summary.outcome = RunSummary::Outcome::NotStarted;
            o.summary.stopReason = "not ready: " + o.check.reasons.join("; ");
            o.seconds = stepClock.nsecsElapsed() / 1e9;
            observer.stepEnded(k + 1, n, o);
            stopped = !options.continueAfterFailure;
            continue;
        }
        const QMap<QString, ControlTotals> before = targetTotals(step, writes, context);
        // Learning a file form's writes was timed with the check before the first step.
        o.checkSeconds = checkClock.nsecsElapsed() / 1e9 + (step.file.isEmpty() ? writes.seconds : 0);

        StepInput input;
        BatchTarget target(step.form->command == QLatin1String("load") ? BatchTarget::Database::Staging
                                                                       : BatchTarget::Database::Company);
        o.errorFile = target.errorFile();
        RunDisplay &display = observer.stepDisplay(k + 1, n, step);
        // A run of the form that was killed is told, as when its window opens.
        scv_WarnUnfinishedRun(step.form->code);
        if (!openStepInput(step, context, &input)) {
            o.summary.form = step.form->code;
            o.summary.outcome = RunSummary::Outcome::SourceFailed;
            o.summary.stopReason = input.error;
            display.showMessage("Error", input.error);
        } else {
            RowsFrom rows(*input.rows, from);
            RunCore run(*input.member, rows, target, display, context);
            run.setRepeatedInput(options.again ? RunCore::RepeatedInput::Allow : RunCore::RepeatedInput::Refuse);
            if (!step.file.isEmpty())
                run.setInputName(step.file);
            if (step.allOrNothing)
                run.setAllOrNothing(true);
            // A step that clears nothing tells where it starts and what its
            // tables hold, so that a run killed halfway can be resumed.
            const bool resumable = step.clear == ClearOption::None && !step.file.isEmpty();
            if (resumable)
                journalWrite(context, key, "begun", step.form->code,
                             begunText(from, hash, tableRows(targetOf(step, context), writes.columns.keys())));
            o.summary = run.process(step.clear);
            if (resumable)
                journalWrite(context, key, "ended", step.form->code, QString());
            if (auto *load = dynamic_cast<StagingLoad *>(input.member.get()))
                if (o.summary.rowsFailed > 0)
                    o.rejectFile = load->reportPath();
        }
        checkClock.restart();
        const QMap<QString, ControlTotals> after = targetTotals(step, writes, context);
        o.reconciliation = reconcile(writes, before, after, o.summary, clearedTables(step, context));
        o.checkSeconds += checkClock.nsecsElapsed() / 1e9;
        result.checkSeconds += o.checkSeconds;
        o.seconds = stepClock.nsecsElapsed() / 1e9;
        // Nothing to convert is nothing left to do.
        const bool ok = (o.summary.completed() && o.summary.failures() == 0)
            || o.summary.outcome == RunSummary::Outcome::NoData;
        if (ok)
            journalWrite(context, key, "done", step.form->code, hash);
        else if (step.clear == ClearOption::None && o.summary.rowsWritten > 0
                 && o.summary.outcome == RunSummary::Outcome::Stopped && !o.summary.failedRows.isEmpty()) {
            const qint64 at = o.summary.failedRows.last();
            journalWrite(context, key, "stopped", step.form->code,
                         QString::number(at) + ' ' + recordsHash(step, context, at));
        }
        observer.stepEnded(k + 1, n, o);
        if (!ok && !options.continueAfterFailure)
            stopped = true;
    }
    result.seconds = clock.nsecsElapsed() / 1e9;
    return result;
}
