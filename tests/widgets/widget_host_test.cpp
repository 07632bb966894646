/*
 * Drives a widget host through its life in a live GUI process. Saved placements are read back into
 * frameless desktop windows, and windows are added, resized, moved and removed, with each change
 * written back. Reloads are started directly or by a session-bus signal. Each fixture test runs
 * against its own temporary config directory and store group, so placements, snapshots and
 * settings do not leak between tests. Results are checked by reading the texts each window shows
 * and by polling the event loop until a condition holds or a time limit passes.
 */
#include "widgets/widget_host.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>

#include "app/widget_reload.h"
#include "base/clock.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"
#include "views/view_metrics.h"
#include "widgets/view_texts.h"

namespace holdara::widgets {
namespace {

// Builds a one-position snapshot marked ok and stamped now. Tests search only for its symbol, and
// the privacy test looks for its value of 1000 as $1,000.00.
PortfolioSnapshot holding(BrokerKind broker, const char* symbol) {
    PortfolioSnapshot snapshot;
    snapshot.broker = broker;
    snapshot.updatedAt = QDateTime::currentDateTimeUtc();
    snapshot.totalValue = 1000;
    snapshot.status = SnapshotStatus::ok;
    snapshot.positions = {{QString::fromUtf8(symbol), QStringLiteral("Name"), 1, 1000, 1000, 0, 0,
                           QStringLiteral("A1"), QStringLiteral("Brokerage")}};
    return snapshot;
}

// A fresh shared folder and host settings file for every test.
class WidgetHostTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so configDir_ exists before config_ reads its path;
    // the variable points there for the fixture's lifetime.
    WidgetHostTest() : config_("XDG_CONFIG_HOME", configDir_.path().toUtf8()) {}

    static QStringList texts(const WidgetHost& host, qsizetype index) {
        return test::shownTextList(host.window(index)->contentItem());
    }

    // Spins the event loop in slices of at most 20 ms until the condition holds or ms pass, then
    // checks once more, so a condition that turns true on the last pass still counts. A condition
    // that is never true makes this a plain wait that keeps timers and signals running.
    static bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return condition();
    }

    // A point 40 by 60 pixels inside the primary screen's top-left corner, used as a placement
    // that lies on screen.
    static QPoint onScreen() {
        return QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 60);
    }

    QTemporaryDir configDir_;
    test::ScopedEnv config_;
    test::TempGroup group_;
};

TEST_F(WidgetHostTest, StartShowsTheStoredPlacementsItKnows) {
    // Four entries: a known kind in a known family, an unknown kind, a known kind with an unknown
    // family, and a known kind far off every screen. Only the first and last should become
    // windows.
    WidgetPlacements::save({
        {"FidelityPositionsWidget", "large", onScreen(), {}},
        {"ClockWidget", "large", onScreen(), {}},
        {"PublicPositionsWidget", "small", onScreen(), {}},
        {"PublicPositionsWidget", "medium", QPoint(-90000, -90000), {}},
    });
    WidgetHost host;
    host.start();
    // One window at a time, each in its own turn of the event loop.
    EXPECT_EQ(host.count(), 1);
    EXPECT_TRUE(host.placing());
    // ASSERT, because the window indices below rely on placing having finished.
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    // Two of four: the unknown kind and the small family are dropped.
    ASSERT_EQ(host.count(), 2);
    EXPECT_EQ(host.window(0)->size(), QSize(329, 345));
    EXPECT_EQ(host.window(0)->position(), onScreen());
    EXPECT_EQ(host.window(0)->title(), QStringLiteral("Fidelity Positions"));
    // Desktop-widget flags: no frame, kept below other windows, never taking focus.
    EXPECT_TRUE(host.window(0)->flags().testFlags(
        Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(host.window(1)->size(), QSize(329, 155));
    // Off every screen: back at the default place, on screen.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(host.window(1)->position()));
    // With an empty config and store, each broker's widget shows a setup prompt instead of
    // holdings.
    EXPECT_TRUE(texts(host, 0).contains(QStringLiteral("Sign in to Fidelity in Holdara")));
    EXPECT_TRUE(
        texts(host, 1).contains(QStringLiteral("Add your Public.com API secret in Holdara")));
}

// "Add" must show its widget: not under a desktop panel at its default place.
TEST(WidgetHostPlaceTest, ANewWidgetStandsClearOfThePanelsDefaultPlaces) {
    // Two work areas, one at the origin and one below a 27-pixel top bar. The two panels' default
    // rectangles sit at each area's top-left and top-right corners.
    for (const QRect area : {QRect(0, 0, 1280, 800), QRect(0, 27, 1920, 1053)}) {
        const QRect fidelityPanel(area.topLeft(), views::panelDefaultSize);
        // right() is the last pixel column, so right()+1 minus the width puts the panel flush with
        // the right edge; in the 1280-wide area it starts at 1280 minus the panel width.
        const QRect publicPanel(
            QPoint(area.right() + 1 - views::panelDefaultSize.width(), area.top()),
            views::panelDefaultSize);
        // Ten new widgets in a row, each placed as if that many were already out, must stay inside
        // the area and off both panels.
        for (qsizetype placed = 0; placed < 10; ++placed) {
            const QRect widget(WidgetHost::newWidgetPosition(area, placed), views::largeWidgetSize);
            EXPECT_TRUE(area.contains(widget)) << placed;
            EXPECT_FALSE(widget.intersects(fidelityPanel)) << placed;
            EXPECT_FALSE(widget.intersects(publicPanel)) << placed;
        }
    }
}

TEST_F(WidgetHostTest, APlacementPartlyOffItsScreenIsMovedOnIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A medium widget is 329 wide, so starting 200 pixels left of the right edge leaves 129 of its
    // pixels off screen.
    WidgetPlacements::save(
        {{"PublicPositionsWidget", "medium", QPoint(area.right() - 200, area.top() + 40), {}}});
    WidgetHost host;
    host.start();
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    ASSERT_EQ(host.count(), 1);
    // Moved left just far enough to fit: right()+1-329 puts its right edge on the screen's edge.
    // Its vertical place is kept.
    const QPoint inside(area.right() + 1 - 329, area.top() + 40);
    EXPECT_EQ(host.window(0)->position(), inside);
    // The stored placement is corrected as well as the window.
    EXPECT_EQ(host.placement(0).position, inside);
}

TEST_F(WidgetHostTest, ReloadSignalRereadsEveryWidgetAndNothingElseDoes) {
    // The reload signal travels over the session bus, so the test cannot run without one.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "run inside scripts/test-session.sh";
    WidgetPlacements::save({{"FidelityPositionsWidget", "medium", onScreen(), {}},
                            {"PublicPositionsWidget", "large", onScreen(), {}}});
    WidgetHost host;
    host.listenForReloads();
    host.start();
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    ASSERT_EQ(host.count(), 2);

    SnapshotStore::save(holding(BrokerKind::fidelity, "FNEW"));
    SnapshotStore::save(holding(BrokerKind::publicBroker, "PNEW"));
    // Without a request the widgets keep what they showed: the host does not poll.
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(texts(host, 0).contains(QStringLiteral("FNEW")));
    EXPECT_FALSE(texts(host, 1).contains(QStringLiteral("PNEW")));

    // Sends the bus signal through the reloader; privacy off leaves the symbols unmasked.
    DBusWidgetReloader().reloadAllTimelines(PrivacyMode::off);
    EXPECT_TRUE(waitFor([&] {
        return texts(host, 0).contains(QStringLiteral("FNEW")) &&
               texts(host, 1).contains(QStringLiteral("PNEW"));
    })) << qPrintable(texts(host, 0).join(u'|'));
}

// Any program of the session may send the signal: a flood of them reloads
// the widgets once at once and once more after the gap, for the last request.
TEST_F(WidgetHostTest, AFloodOfReloadSignalsReloadsAtMostOncePerSecond) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "run inside scripts/test-session.sh";
    WidgetPlacements::save({{"FidelityPositionsWidget", "medium", onScreen(), {}}});
    WidgetHost host;
    host.listenForReloads();
    host.start();
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    ASSERT_EQ(host.count(), 1);

    // Thirty signals at once: the first reloads at once and the rest collapse into one held-back
    // request.
    for (int i = 0; i < 30; ++i) DBusWidgetReloader().reloadAllTimelines(PrivacyMode::off);
    // Waits for the immediate reload before saving, so the new symbol can only appear through the
    // later, held-back reload.
    ASSERT_TRUE(waitFor([&] { return host.requestedReloads() == 1; }));
    SnapshotStore::save(holding(BrokerKind::fidelity, "FLAST"));
    EXPECT_TRUE(waitFor([&] { return texts(host, 0).contains(QStringLiteral("FLAST")); }));
    // A plain wait past the whole gap; one more reload in that time would push the count above
    // two.
    waitFor([] { return false; }, WidgetHost::reloadRequestGapMs + 500);
    EXPECT_EQ(host.requestedReloads(), 2u);
}

// A privacy switch right after another reload (inside the gap that holds
// back a flood) shows at once: the signal carries the level.
TEST_F(WidgetHostTest, TheLevelARequestCarriesShowsAtOnce) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "run inside scripts/test-session.sh";
    SnapshotStore::save(holding(BrokerKind::fidelity, "FSHOWN"));
    WidgetPlacements::save({{"FidelityPositionsWidget", "medium", onScreen(), {}}});
    WidgetHost host;
    host.listenForReloads();
    host.start();
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    // The unmasked total must show first, or its later absence would prove nothing.
    ASSERT_TRUE(waitFor([&] { return texts(host, 0).contains(QStringLiteral("$1,000.00")); }));

    DBusWidgetReloader().reloadAllTimelines(PrivacyMode::off);
    // This reload opens the gap, so the next signal falls inside it.
    ASSERT_TRUE(waitFor([&] { return host.requestedReloads() == 1; }));
    // Stored as the application stores it, then announced inside the gap.
    PrivacySettings::setMode(PrivacyMode::all);
    DBusWidgetReloader().reloadAllTimelines(PrivacyMode::all);
    // Masked before the reload held back by the gap: by the level the signal carried.
    std::optional<quint64> reloadsWhenMasked;
    EXPECT_TRUE(waitFor([&] {
        if (texts(host, 0).contains(QStringLiteral("$1,000.00"))) return false;
        // Records the reload count at the first moment the total is gone.
        reloadsWhenMasked = host.requestedReloads();
        return true;
    })) << qPrintable(texts(host, 0).join(u'|'));
    // Still one: the masking came from the level in the signal, before the held-back reload ran.
    EXPECT_EQ(reloadsWhenMasked, quint64(1));
}

// A reload reads each broker's file once, off the host's thread, for all its
// widgets: each shows its own broker's newest holdings, and a widget removed
// while a read is under way is simply left out.
TEST_F(WidgetHostTest, AReloadShowsEachBrokersHoldingsOnAllItsWidgets) {
    // Two widgets per broker, so one read per broker must feed several windows.
    WidgetPlacements::save({{"FidelityPositionsWidget", "medium", onScreen(), {}},
                            {"PublicPositionsWidget", "large", onScreen(), {}},
                            {"FidelityPositionsWidget", "large", onScreen(), {}},
                            {"PublicPositionsWidget", "medium", onScreen(), {}}});
    WidgetHost host;
    host.start();
    ASSERT_TRUE(waitFor([&] { return !host.placing(); }));
    ASSERT_EQ(host.count(), 4);
    SnapshotStore::save(holding(BrokerKind::fidelity, "FNEW"));
    SnapshotStore::save(holding(BrokerKind::publicBroker, "PNEW"));

    // Called directly, with no bus. The remove right after it lands while the reads are under way.
    host.reloadAllTimelines();
    host.remove(host.window(3));
    // The removed window was the last, so indices 0 to 2 still name the same windows.
    ASSERT_EQ(host.count(), 3);
    const struct {
        qsizetype index;
        const char* shown;
        const char* notShown;
    } cases[] = {{0, "FNEW", "PNEW"}, {1, "PNEW", "FNEW"}, {2, "FNEW", "PNEW"}};
    // Each remaining window must show its own broker's symbol and never the other's.
    for (const auto& c : cases) {
        EXPECT_TRUE(waitFor([&] {
            return texts(host, c.index).contains(QString::fromUtf8(c.shown));
        })) << c.index
            << ": " << qPrintable(texts(host, c.index).join(u'|'));
        EXPECT_FALSE(texts(host, c.index).contains(QString::fromUtf8(c.notShown))) << c.index;
    }
}

TEST_F(WidgetHostTest, AsksAgainAtTheTimelinesReloadDate) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Freezes the clock so the expected reload time is exact.
    Clock::setSource([now] { return now; });
    const struct {
        double stored;
        int timerMs;
    } cases[] = {{900, 900 * 1000}, {14400, 14400 * 1000}, {5, WidgetHost::minimumReloadMs}};
    for (const auto& c : cases) {
        RefreshSettings::setSeconds(c.stored);
        // A fresh host per case, so each one reads the setting just stored.
        WidgetHost host;
        host.add(QStringLiteral("PublicPositionsWidget"), WidgetFamily::Medium);
        ASSERT_EQ(host.count(), 1);
        // The timeline is read off the host's thread.
        ASSERT_TRUE(waitFor([&] { return host.nextReload(0).isValid(); })) << c.stored;
        EXPECT_EQ(host.nextReload(0), now.addMSecs(qint64(c.stored * 1000))) << c.stored;
        EXPECT_EQ(host.reloadInterval(0), c.timerMs) << c.stored;
    }
    // Restores the real clock for later tests.
    Clock::setSource({});
}

TEST_F(WidgetHostTest, MenuActionsAndMovesPersist) {
    WidgetHost host;
    // Counts idle signals; below, the count rises only when the last widget is removed.
    int idle = 0;
    QObject::connect(&host, &WidgetHost::idle, [&] { ++idle; });
    host.add(QStringLiteral("FidelityPositionsWidget"), WidgetFamily::Medium);
    host.add(QStringLiteral("PublicPositionsWidget"), WidgetFamily::Large);
    // An unknown kind is refused, so two windows and two saved placements remain.
    host.add(QStringLiteral("ClockWidget"), WidgetFamily::Large);
    ASSERT_EQ(host.count(), 2);
    EXPECT_EQ(WidgetPlacements::load().size(), 2);

    QQuickWindow* fidelity = host.window(0);
    // The window carries a family chooser as a property; it offers the family the widget is not
    // in.
    const auto* family = fidelity->property("family").value<WidgetFamilyChoice*>();
    ASSERT_TRUE(family);
    EXPECT_EQ(family->otherTitle(), QStringLiteral("Large"));
    // Medium shows up to 4 rows and large up to 8.
    EXPECT_EQ(family->maxRows(), 4);
    host.setFamily(fidelity, WidgetFamily::Large);
    EXPECT_EQ(fidelity->size(), QSize(329, 345));
    EXPECT_EQ(family->other(), WidgetFamily::Medium);
    EXPECT_EQ(family->maxRows(), 8);
    fidelity->setPosition(onScreen() + QPoint(10, 20));
    // moved() stores the window's new position and its screen's name in the saved placement.
    host.moved(fidelity);
    EXPECT_EQ(WidgetPlacements::load().front(),
              (PlacedWidget{"FidelityPositionsWidget", "large", onScreen() + QPoint(10, 20),
                            fidelity->screen()->name()}));

    host.remove(host.window(1));
    ASSERT_EQ(WidgetPlacements::load().size(), 1);
    EXPECT_EQ(WidgetPlacements::load().front().kind, QStringLiteral("FidelityPositionsWidget"));
    // One widget remains, so no idle yet.
    EXPECT_EQ(idle, 0);
    host.remove(host.window(0));
    EXPECT_TRUE(WidgetPlacements::load().isEmpty());
    EXPECT_EQ(idle, 1);
}

// The gallery's texts and those of its samples, which are drawn as pictures
// from items outside the window's tree.
QStringList galleryTexts(QQuickWindow* gallery) {
    QStringList texts = test::shownTextList(gallery->contentItem());
    for (QQuickItem* item : test::allItems(gallery->contentItem())) {
        // Samples reach the window only as shader-effect pictures, so their texts are read from
        // each effect's source item.
        if (!item->inherits("QQuickShaderEffectSource")) continue;
        const auto* sample = item->property("sourceItem").value<QQuickItem*>();
        // A sample has no parent item, which is why walking the window's tree misses it.
        EXPECT_TRUE(sample && !sample->parentItem());
        if (sample) texts += test::shownTextList(sample);
    }
    return texts;
}

TEST_F(WidgetHostTest, GalleryOffersBothWidgetsInBothSizesWithTheSample) {
    WidgetHost host;
    host.showGallery();
    auto* gallery = qobject_cast<QQuickWindow*>(host.gallery());
    ASSERT_TRUE(gallery);
    // Samples may load after the window; four BROKERAGE labels mean all four, two kinds in two
    // sizes, are present. The count is checked again below, so a timeout here fails there.
    waitFor([&] { return galleryTexts(gallery).count(QStringLiteral("BROKERAGE")) == 4; });
    const QStringList texts = galleryTexts(gallery);
    for (const char* text :
         {"Fidelity Positions", "Holdings from your Fidelity accounts.", "Public Positions",
          "Holdings from your Public.com accounts.", "Medium", "Large", "$125,430.12", "AAPL"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(texts.count(QStringLiteral("BROKERAGE")), 4);

    // Each preview has its own Add button; the large Public one places that widget.
    QList<QQuickItem*> buttons;
    for (QQuickItem* item : test::allItems(gallery->contentItem())) {
        // Add buttons are found by type and caption anywhere in the tree.
        if (item->inherits("QQuickButton") && item->property("text") == QStringLiteral("Add")) {
            buttons.append(item);
        }
    }
    ASSERT_EQ(buttons.size(), 4);
    // Sorted by scene position, rows first, so index 3 is the last button in reading order.
    std::ranges::sort(buttons, [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({}), pb = b->mapToScene({});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    // Emits the button's clicked signal directly, with no mouse event.
    QMetaObject::invokeMethod(buttons[3], "clicked");
    ASSERT_EQ(host.count(), 1);
    EXPECT_EQ(host.placement(0).kind, QStringLiteral("PublicPositionsWidget"));
    EXPECT_EQ(host.placement(0).family, QStringLiteral("large"));

    int idle = 0;
    QObject::connect(&host, &WidgetHost::idle, [&] { ++idle; });
    // A widget is on the desktop when the gallery closes, so no idle is sent.
    host.galleryClosed();
    EXPECT_EQ(idle, 0);
}

}  // namespace
}  // namespace holdara::widgets
