#pragma once
// The "Migrate a Shop" window: the steps of a migration found in a folder,
// each with its form and file and a tick (unticked: left out of the run), a
// Run button, one progress line across the steps and, at the end, the
// verdict and the report's path. The migration itself is the core's
// (runMigration, writeMigrationReport); this window only shows it.
#include "session/mdichildform.h"
#include "conversion/migration.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The code the main window opens it by (not a catalogue form).
inline constexpr const char *kMigrateWindowCode = "MIGRATE";

class TfrmMigrateShop : public TMDIChildForm
{
    Q_OBJECT
public:
    explicit TfrmMigrateShop(QWidget *parent = nullptr);

    // Reads the folder's steps into the list, every one ticked. False (and
    // said through the dialog seam) when the folder cannot be read.
    bool listSteps(const QString &folder);
    // Runs the ticked steps; false when nothing ran.
    bool runSteps();

    const MigrationPlan &plan() const { return m_plan; }
    const MigrationResult &result() const { return m_result; }
    QString reportPath() const { return m_report; }

private:
    void chooseFolder();
    void showProgress(const QString &text, int percent);

    QLineEdit *m_folder = nullptr;
    QTreeWidget *m_steps = nullptr;
    QPushButton *m_run = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_reportLabel = nullptr;
    MigrationPlan m_plan;
    MigrationResult m_result;
    QString m_report;
    friend class MigrateWindowObserver;
};
