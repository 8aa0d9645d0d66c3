#pragma once
// The 64-pixel panel at the top of the main window: the toolbar buttons, the
// label "IQ Retail Conversion" at the right and the company status bar along
// its lower part.
#include <QWidget>

class QToolButton;
class StatusPanelBar;

class TMainToolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TMainToolPanel(QWidget *parent = nullptr);

    // A toolbar button by its name ("btnMainPrint"); nullptr when unknown.
    QToolButton *button(const QString &name) const;
    StatusPanelBar *companyStatusBar() const { return m_companyBar; }

    // The buttons in toolbar order with their hints.
    struct ButtonDef
    {
        QString name;
        QString hint;
        QString glyph;
    };
    static const QList<ButtonDef> &buttonDefs();

private:
    StatusPanelBar *m_companyBar = nullptr;
};
