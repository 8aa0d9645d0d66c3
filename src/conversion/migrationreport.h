#pragma once
// The report of a migration: one file per migration in the logs folder, as
// HTML that any browser shows without scripts and the same as Markdown
// beside it. The verdict in one line at the top; then the plan, the check's
// findings, and per step its file (name, size, hash), its rows, time and
// rate, its error and reject files and its reconciliation table.
#include "migration.h"
#include <QString>

// The report as Markdown and as HTML.
QString migrationReportMarkdown(const MigrationPlan &plan, const MigrationResult &result);
QString migrationReportHtml(const MigrationPlan &plan, const MigrationResult &result);

// Writes both: to `path` (".html"; the Markdown beside it as ".md") or, when
// empty, to <logs>Migration-yyyyMMdd-HHmmss.html. The HTML file's path;
// empty when it could not be written.
QString writeMigrationReport(const MigrationPlan &plan, const MigrationResult &result, const QString &logFolder,
                             const QString &path = QString());

// The lines of a step's reconciliation that do not agree, as text:
// "DEBMaster rows: input 20, target 17, explained 3 by record 4 (failed: ...)".
QStringList reconciliationDifferences(const Reconciliation &reconciliation);
