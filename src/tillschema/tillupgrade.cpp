/*
 * Runs the till upgrade as five numbered steps, each walking a list and handing its items to the
 * sdb_ primitives. A Steps object zeroes the shared tally at the start, reports progress around
 * the items and returns the tally at the end. Tables come before columns and indexes, since both
 * of those work on tables that must exist by then.
 */
#include "tillupgrade.h"
#include "columnmaintenance.h"
#include "indexset.h"
#include "sysdbgen.h"
#include "tilltables.h"

namespace {
// The tables an upgrade drops when present; TempPURXPODetPrice is created
// again at once, so every upgrade empties it and gives it its current columns.
const char *const kDropped[] = { "TempPurOrdHdrClm", "TempPurOrdDetClm", "TempPurOrdDetDeals", "TempPURXPODetPrice" };

class Steps
{
public:
    // The tally is global, so creating a second Steps during a run would wipe the counts of the
    // first. The callback is held by reference and must outlive this object.
    explicit Steps(const TillProgressFn &progress) : m_progress(progress) { sdb_Tally() = SchemaTally(); }

    void begin(int step, const QString &what, int total)
    {
        // The count starts at 0 and is reported at once, so the four dropped tables give five
        // calls, 0 to 4.
        m_at = { step, 5, what, 0, total };
        show();
    }
    void advance()
    {
        ++m_at.done;
        show();
    }
    TillUpgradeTally tally() const { return sdb_Tally(); }

private:
    void show() const
    {
        // Calling an empty std::function would throw.
        if (m_progress)
            m_progress(m_at);
    }
    const TillProgressFn &m_progress;
    TillUpgradeProgress m_at;
};

void createTables(Steps &steps, int step, const QString &what, const QStringList &names)
{
    steps.begin(step, what, int(names.size()));
    for (const QString &name : names) {
        // A name without a definition creates nothing but still advances, so the count reaches its
        // total.
        if (const TillTable *table = TillTables::find(name))
            sdb_CreateTable(name, TillTables::createStatement(*table));
        steps.advance();
    }
}

void runChange(const ColumnChange &c)
{
    switch (c.kind) {
    case ColumnChange::Add:
        sdb_AddColumn(c.table, c.column, c.type, c.length, c.defaultValue);
        break;
    case ColumnChange::Widen:
        sdb_AlterColumn(c.table, c.column, c.type, c.length);
        break;
    case ColumnChange::Drop:
        sdb_DropColumn(c.table, c.column);
        break;
    }
}

void addIndexes(Steps &steps, int step)
{
    const std::vector<TillIndex> &indexes = TillIndexes::all();
    steps.begin(step, "creating indexes", int(indexes.size()));
    for (const TillIndex &index : indexes) {
        sdb_AddIndex(index.table, index.name, index.key);
        steps.advance();
    }
}
}

QString TillUpgradeProgress::text() const
{
    // Step 0 is a message outside the numbered steps and has no count to show.
    if (step == 0)
        return "Till database upgrade: " + what;
    return QString("Till database upgrade, step %1 of %2: %3 %4 of %5").arg(step).arg(steps).arg(what).arg(done).arg(total);
}

TillUpgradeTally tb_Upgrade(const TillProgressFn &progress)
{
    Steps steps(progress);

    steps.begin(1, "dropping transient tables", int(std::size(kDropped)));
    for (const char *name : kDropped) {
        sdb_DropTable(QString::fromLatin1(name));
        steps.advance();
    }

    createTables(steps, 2, "creating document tables", TillTables::familyOrder());
    createTables(steps, 3, "creating tables", TillTables::creationOrder());

    const std::vector<MaintenanceStep> &maintenance = ColumnMaintenance::steps();
    // The total counts maintenance steps, not columns: a step with several changes advances once.
    steps.begin(4, "updating columns", int(maintenance.size()));
    for (const MaintenanceStep &step : maintenance) {
        for (const ColumnChange &change : step.changes)
            runChange(change);
        steps.advance();
    }

    addIndexes(steps, 5);
    return steps.tally();
}

TillUpgradeTally tb_Indexing(const TillProgressFn &progress)
{
    Steps steps(progress);
    // Still numbered 5, so the text reads "step 5 of 5" although no other step ran.
    addIndexes(steps, 5);
    return steps.tally();
}
