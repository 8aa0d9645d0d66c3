#pragma once
// A member that reads its rows itself, from the staging database, as the
// choices of its window (or of the command line) stand: the conversions of
// the staging tables. The window and `iqconvert process` make the same
// choices through it and run what it gives.
#include "rowsource.h"
#include "runmember.h"
#include <functional>
#include <memory>

class StagedRun : public RunMember
{
public:
    // The document types the member can be limited to, by their command-line
    // names, the first being the window's choice at open; none when it offers
    // no choice. A name it does not offer chooses the first.
    virtual QStringList documentTypes() const = 0;
    virtual void setDocumentType(const QString &name) = 0;
    // Whether the member takes an earliest date ("yyyy/mm/dd", empty for
    // none), and that date.
    virtual bool takesFromDate() const = 0;
    virtual void setFromDate(const QString &text) = 0;
    virtual QString fromDate() const = 0;

    // Before anything runs: false when the choices cannot be used (shown).
    virtual bool prepare() = 0;
    // The rows of a run, as the choices stand, for the run's context.
    virtual std::unique_ptr<RowSource> makeSource(const RunContext &context) = 0;

    // Told when a confirmed run starts: the time it started ("hh:mm:ss").
    std::function<void(const QString &)> runStarted;
};
