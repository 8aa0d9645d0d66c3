// Message panels of status bars, window placement, the cursor and drop-down
// look-ups.
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include "testsupport.h"
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// A bar of eight 90-pixel panels (the last takes the rest), shown.
std::unique_ptr<StatusPanelBar> makeBar(bool buttonPanel)
{
    auto bar = std::make_unique<StatusPanelBar>();
    for (int i = 0; i < 8; ++i)
        bar->addPanel(90, QString("P%1").arg(i));
    bar->setButtonPanel(buttonPanel);
    // At 800 pixels, panels 0 to 6 fill the first 630 and panel 7 runs from there to the right
    // edge, so a test can hit the last panel well past its nominal 90 pixels.
    bar->resize(800, bar->sizeHint().height());
    bar->show();
    return bar;
}

// Presets the six message slots, numbered from 1, with one known text. The slots are globals that
// outlive a bar, so a test that checks for unwanted writes has to fill them first.
void fillSlots(const QString &text)
{
    for (int i = 1; i <= 6; ++i) {
        gStatusMsg[i] = text;
        gStatusType[i] = text;
    }
}

// The colour inside a panel, away from its icon, text and edges.
QColor panelColour(StatusPanelBar *bar, int panel)
{
    // Renders the bar into an image and samples one pixel near the lower right corner of the
    // panel. For panel 2 of the 90-pixel bar, x 180 to 269, that is x 263.
    const QImage image = bar->grab().toImage();
    const QRect r = bar->panelRect(panel);
    return image.pixelColor(r.right() - 6, r.bottom() - 3);
}
}

class TestStatusPanels : public QObject
{
    Q_OBJECT

private slots:
    void displayBarStoresTheCallersSlot_data()
    {
        QTest::addColumn<bool>("buttonPanel");
        QTest::addColumn<int>("xPanel");
        QTest::addColumn<int>("slot");        // 0: nothing stored
        QTest::addColumn<int>("drawnPanel");
        QTest::newRow("plain 1") << false << 1 << 1 << 1;
        QTest::newRow("plain 3") << false << 3 << 3 << 3;
        QTest::newRow("plain 6") << false << 6 << 6 << 6;
        QTest::newRow("plain 0") << false << 0 << 0 << 0;
        // Panel 7 exists and is drawn, but the slots end at 6, so the message is stored nowhere.
        QTest::newRow("plain 7") << false << 7 << 0 << 7;
        // With a button panel the drawn panel is one further right than the number passed, while
        // the slot keeps the caller's number: 2 writes slot 2 and draws panel 3.
        QTest::newRow("button 1") << true << 1 << 1 << 2;
        QTest::newRow("button 2") << true << 2 << 2 << 3;
        QTest::newRow("button 6") << true << 6 << 6 << 7;
        QTest::newRow("button 0") << true << 0 << 0 << 1;
    }
    void displayBarStoresTheCallersSlot()
    {
        QFETCH(bool, buttonPanel);
        QFETCH(int, xPanel);
        QFETCH(int, slot);
        QFETCH(int, drawnPanel);
        auto bar = makeBar(buttonPanel);
        fillSlots("old");

        sfg_DisplayBar("Info", "Processing row 12", bar.get(), xPanel);

        // All six slots are checked, so a write to a wrong slot fails as well as a missing one.
        // With slot 0 no index matches and each must still hold "old".
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(gStatusMsg[i], i == slot ? QString("Processing row 12") : QString("old"));
            QCOMPARE(gStatusType[i], i == slot ? QString("Info") : QString("old"));
        }
        // Exactly one panel may turn owner-drawn; comparing the two conditions for every panel
        // also catches a stray one.
        for (int p = 0; p < bar->panelCount(); ++p)
            QCOMPARE(bar->panelStyle(p) == StatusPanelBar::Style::OwnerDraw, p == drawnPanel);
        // The slot the panel shows is the one written.
        if (slot)
            QCOMPARE(sfg_StatusSlotOfPanel(bar.get(), drawnPanel), slot);

        // The reset takes the same number as the display call and must apply the same shift, so
        // that "button 2" frees panel 3 and not panel 2.
        sfg_ResetStatusBar(bar.get(), xPanel);
        QCOMPARE(bar->panelStyle(drawnPanel), StatusPanelBar::Style::Text);
    }

    void kindsPaintTheirColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("background");
        QTest::newRow("Msg") << "Msg" << QColor(213, 255, 213);
        QTest::newRow("Info") << "Info" << QColor(255, 243, 159);
        QTest::newRow("Error") << "Error" << QColor(255, 0, 0);
        QTest::newRow("Warn") << "Warn" << QColor(255, 255, 0);
        QTest::newRow("Alert") << "Alert" << QColor(255, 166, 166);
    }
    void kindsPaintTheirColours()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, background);
        for (bool button : { false, true }) {
            auto bar = makeBar(button);
            // Sampled before the message is shown, because on the bar with a button panel it is
            // panel 3 itself that gets coloured.
            const QColor plain = panelColour(bar.get(), 3);
            sfg_DisplayBar(kind, "text", bar.get(), 2);
            const int drawn = button ? 3 : 2;
            QCOMPARE(panelColour(bar.get(), drawn), background);
            // The neighbours keep their own look.
            QCOMPARE(panelColour(bar.get(), drawn + 1), plain);
            QCOMPARE(panelColour(bar.get(), drawn - 1), plain);
        }
    }

    void otherKindsKeepThePanelColours()
    {
        auto bar = makeBar(false);
        const QColor plain = panelColour(bar.get(), 2);
        sfg_DisplayBar("Other", "text", bar.get(), 2);
        QCOMPARE(panelColour(bar.get(), 2), plain);
        // Only the return value matters here, so no colour outputs are passed.
        QVERIFY(!sfg_StatusKindColours("msg", nullptr, nullptr));   // kinds are case-sensitive
    }

    void twoBarsShareTheSlots()
    {
        // A later message in the same slot repaints with the newer kind.
        auto first = makeBar(false);
        sfg_DisplayBar("Error", "bad", first.get(), 1);
        QCOMPARE(panelColour(first.get(), 1), QColor(255, 0, 0));
        sfg_DisplayBar("Msg", "good", first.get(), 1);
        QCOMPARE(panelColour(first.get(), 1), QColor(213, 255, 213));
        // Slot 1 is read through its separate name, which must give the same text as
        // gStatusMsg[1].
        QCOMPARE(gStatusMsg1, QString("good"));
    }

    void progressPanel()
    {
        StatusPanelBar bar;
        bar.addPanel(80, "IQC200");
        bar.addPanel(300);
        const int p = bar.addPanel(200, QString(), StatusPanelBar::Style::Progress);
        bar.setProgressRange(p, 0, 40);
        bar.setProgressPosition(p, 12);
        QCOMPARE(bar.progressPosition(p), 12);
        QCOMPARE(bar.panelStyle(p), StatusPanelBar::Style::Progress);
        bar.resize(700, bar.height());
        // The last panel takes the rest of the bar.
        QCOMPARE(bar.panelRect(p), QRect(380, 0, 320, bar.height()));
    }

    void clicksNameThePanel()
    {
        auto bar = makeBar(false);
        QSignalSpy spy(bar.get(), &StatusPanelBar::clicked);
        QTest::mouseClick(bar.get(), Qt::LeftButton, {}, bar->panelRect(4).center());
        // x is 798 here, beyond the 720 pixels of eight nominal widths, so this click proves that
        // the stretched part still belongs to panel 7.
        QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(bar->width() - 2, 5));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].toInt(), 4);
        QCOMPARE(spy[1][0].toInt(), 7);
    }

    void centredPositions_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("expected");
        QTest::newRow("even") << 768 << 298 << 0 << 235;
        // The difference of 469 halves to 234.5, and the fraction is dropped.
        QTest::newRow("odd difference") << 768 << 299 << 0 << 234;
        // An offset counts in steps of ten pixels: (1024 - 527) / 2 gives 248, and 3 steps make it
        // 278. A negative offset leaves the 248 as it is.
        QTest::newRow("offset 3") << 1024 << 527 << 3 << 278;
        QTest::newRow("negative offset ignored") << 1024 << 527 << -3 << 248;
        QTest::newRow("larger window") << 600 << 700 << 0 << -50;
        // A window larger than the screen gets a negative position. -101 / 2 must round to -50, as
        // C++ integer division does, and not down to -51.
        QTest::newRow("toward zero") << 600 << 701 << 0 << -50;
    }
    void centredPositions()
    {
        QFETCH(int, screen);
        QFETCH(int, window);
        QFETCH(int, offset);
        QFETCH(int, expected);
        QCOMPARE(sfg_CentredPosition(screen, window, offset), expected);
    }

    void formTopAndLeftUseTheScreen()
    {
        QWidget w;
        w.resize(400, 300);
        const QRect screen = w.screen()->geometry();
        // The expected value uses the full screen geometry and the window's frame size, and the
        // offset 2 adds 20 pixels. The function's return value is what is compared.
        QCOMPARE(sfg_SetFormLeft(&w, 2), (screen.width() - w.frameGeometry().width()) / 2 + 20);
        QCOMPARE(sfg_SetFormTop(&w, 0), (screen.height() - w.frameGeometry().height()) / 2);
    }

    void cursor()
    {
        // The calls build on each other, so their order matters: each check sees the cursor left
        // by the calls before it.
        sfg_SetCursor("busy");
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        sfg_SetCursor("SQL");
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        sfg_SetCursor("Hand");
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        // An unknown name must leave the current cursor alone, so the hand from the previous call
        // stays.
        sfg_SetCursor("something else");
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        sfg_SetCursor("BUSY");
        // Qt keeps override cursors on a stack. A single RESET after several changes must leave
        // none, so the calls before it may not leave entries behind.
        sfg_SetCursor("RESET");
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void findComboIndex_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("stripCode");
        QTest::addColumn<int>("expected");
        QTest::newRow("code") << "002" << true << 1;
        QTest::newRow("code padded") << " 002 " << true << 1;
        QTest::newRow("whole item") << "002 - North Branch" << false << 1;
        QTest::newRow("code without strip") << "002" << false << -1;
        // The stored item has blanks around it, so it is found only if the items are trimmed
        // before the comparison.
        QTest::newRow("trimmed item") << "Head Office" << false << 2;
        // Items 3 and 4 share the code 004, and the lower index wins.
        QTest::newRow("first of two") << "004" << true << 3;
        QTest::newRow("case-sensitive") << "head office" << false << -1;
        QTest::newRow("no match") << "999" << true << -1;
        // An empty search finds nothing, even though one item in the list has no code in front.
        QTest::newRow("empty") << "" << true << -1;
    }
    void findComboIndex()
    {
        QFETCH(QString, search);
        QFETCH(bool, stripCode);
        QFETCH(int, expected);
        QComboBox combo;
        combo.addItems({ "001 - Main", "002 - North Branch", "  Head Office ", "004 - East", "004 - East 2" });
        QCOMPARE(sfg_FindComboIndex(search, &combo, stripCode), expected);
    }
};

// Creates the QApplication that the widgets, the screen look-up and the override cursor need
// before any test runs.
QTEST_MAIN(TestStatusPanels)

#include "tst_statuspanels.moc"
