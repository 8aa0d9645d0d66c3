/*
 * Builds the toolbar panel from one table, whose order is the order on screen. An entry's name
 * does more than label the button: it picks the tile colour, decides whether a gap follows and is
 * the key by which button() finds the widget again. The company status bar sits below the row. No
 * button is connected here; the owner reaches the buttons and the bar through the accessors.
 */
#include "maintoolpanel.h"
#include "session/statuspanelbar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A button picture: a sign on a small rounded tile.
QIcon glyphIcon(const QString &glyph, const QColor &tile)
{
    // The same size as the icon size set on the buttons, so the picture is not scaled down to fit.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 24);
    // Highlight and outline are both derived from the tile colour, so a caller chooses just that
    // one.
    g.setColorAt(0, tile.lighter(140));
    g.setColorAt(1, tile);
    p.setPen(tile.darker(140));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    // Two characters need a smaller font to fit the 21-pixel tile: "P" is drawn at 14 pixels, "TV"
    // at 10.
    f.setPixelSize(glyph.size() > 1 ? 10 : 14);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return QIcon(pm);
}
}

const QList<TMainToolPanel::ButtonDef> &TMainToolPanel::buttonDefs()
{
    // Names must be unique, because button() returns a single match. Renaming an entry also means
    // changing the colour and gap tests in the constructor and the main window's lookups by that
    // name.
    static const QList<ButtonDef> defs{
        { "btnSlvMenu", "Switch to the SALVERN Menu", QStringLiteral("\u2630") },
        { "btnSwopModules", "[Alt-F10] - Swop Modules", QStringLiteral("\u21c4") },
        { "btnMainPrint", "Print Screen/Grid", QStringLiteral("P") },
        { "btnMainGridCustom", QString(), QStringLiteral("\u25a6") },
        { "btnMainGridExcel", "Export Grid to Excel", QStringLiteral("X") },
        { "btnMainGridGroupBox", "Enable/Disable Group Box", QStringLiteral("G") },
        { "btnMainGridColSort", "Enable/Disable Column Sorting", QStringLiteral("\u21c5") },
        { "btnMainSearch", "Search", QStringLiteral("S") },
        { "btnMainGridRestore", "Restore Grid after Search", QStringLiteral("\u21ba") },
        { "btnMainFirst", "Move to First Record", QStringLiteral("|\u25c0") },
        { "btnMainPrevious", "Move to Previous Record", QStringLiteral("\u25c0") },
        { "btnMainNext", "Move to Next Record", QStringLiteral("\u25b6") },
        { "btnMainLast", "Move to Last Record", QStringLiteral("\u25b6|") },
        { "btnMainForms", "Show/Select an Open Form", QStringLiteral("F") },
        { "btnMainTile", "Tile Open Forms", QStringLiteral("\u229e") },
        { "btnMainCascade", "Cascade Open Forms", QStringLiteral("\u25a4") },
        { "btnMainHelp", "Invoke Help", QStringLiteral("?") },
        { "btnSystemInfo", "Switch to the SALVERN Menu", QStringLiteral("i") },
        { "btnTeamViewer", "Salvern TeamViewer Quick Support", QStringLiteral("TV") },
        { "btnMainClose", "Exit from the System", QStringLiteral("\u2715") },
    };
    return defs;
}

TMainToolPanel::TMainToolPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ToolbarPanel");
    setFixedHeight(64);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 8, 2);
    row->setSpacing(1);
    for (const ButtonDef &def : buttonDefs()) {
        auto *b = new QToolButton(this);
        b->setObjectName(def.name);
        b->setToolTip(def.hint);
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, so the form being worked on keeps it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(24, 24));
        QColor tile(52, 101, 164);
        // Red for closing, green for printing and the grid buttons, blue for the rest. The prefix
        // test makes btnMainGridRestore green, while btnMainSearch stays blue.
        if (def.name == "btnMainClose")
            tile = QColor(190, 40, 40);
        else if (def.name.startsWith("btnMainGrid") || def.name == "btnMainPrint")
            tile = QColor(70, 130, 70);
        b->setIcon(glyphIcon(def.glyph, tile));
        row->addWidget(b);
        // Separate the groups the way the toolbar reads.
        if (def.name == "btnSwopModules" || def.name == "btnMainGridRestore" || def.name == "btnMainLast"
            || def.name == "btnMainCascade" || def.name == "btnTeamViewer")
            row->addSpacing(8);
    }
    // The grid-customising button has no hint, only its help keyword.
    button("btnMainGridCustom")->setProperty("helpKeyword", "Customise Grid Settings");
    // Takes up the spare width, which pushes the title label to the right edge.
    row->addStretch(1);

    auto *label = new QLabel("IQ Retail Conversion", this);
    label->setObjectName("lblTitle");
    QFont f = label->font();
    f.setPointSize(14);
    f.setBold(true);
    f.setItalic(true);
    label->setFont(f);
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, QColor(30, 60, 120));
    label->setPalette(lp);
    row->addWidget(label);
    outer->addLayout(row, 1);

    m_companyBar = new StatusPanelBar(this);
    m_companyBar->setObjectName("CompanyStatusBar");
    // Panels are numbered from 0 in the order they are added: "Company" is 0 with its values in 1
    // and 2, "Branch" is 3 with its values in 4 and 5. companyStatusPanelTexts uses these numbers,
    // so a panel put in between means changing that map too.
    m_companyBar->addPanel(100, "Company");
    m_companyBar->addPanel(110);
    m_companyBar->addPanel(350);
    m_companyBar->addPanel(100, "Branch");
    m_companyBar->addPanel(110);
    m_companyBar->addPanel(50);
    outer->addWidget(m_companyBar);
}

QToolButton *TMainToolPanel::button(const QString &name) const
{
    // The buttons were created with this panel as parent, so a search of direct children finds
    // them and stays out of the widgets inside the company bar. Callers that use the result
    // unchecked must pass a name from the table.
    return findChild<QToolButton *>(name, Qt::FindDirectChildrenOnly);
}
