#include "ui/desktop_shell.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "core/app/app_fakes.h"
#include "store/snapshot_store.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara::ui {
namespace {

using test::Outcome;

// QML warnings of our own module: a view that does not load says so here.
QStringList qmlWarnings;
void collectQmlWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("qrc:/Holdara"))) qmlWarnings << message;
}

// The drop-down's items of one QML type ("BrokerStatusCard"), or its buttons
// with this text, in the order they were made.
QList<QQuickItem*> itemsOfType(QQuickWindow& window, const char* type) {
    QList<QQuickItem*> found;
    for (QQuickItem* item : window.findChildren<QQuickItem*>()) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(type)) found << item;
    }
    return found;
}
QQuickItem* buttonNamed(QQuickWindow& window, const QString& text) {
    for (QQuickItem* item : window.findChildren<QQuickItem*>()) {
        if (item->inherits("QQuickAbstractButton") && item->isVisible() &&
            item->property("text").toString() == text) {
            return item;
        }
    }
    return nullptr;
}
// Lets the window lay itself out and draw once.
void waitForFrame(QQuickWindow& window) {
    int frames = 0;
    const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    window.update();
    test::pumpUntil([&] { return frames > 0; });
    QObject::disconnect(counter);
}

class DesktopShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        qmlWarnings.clear();
        previousHandler = qInstallMessageHandler(collectQmlWarnings);
        fakes.fidelity->fetches.push_back(
            Outcome<PortfolioSnapshot>::success(test::fullSnapshot(BrokerKind::fidelity)));
        fakes.updates->outcomes.push_back(
            Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    }
    void makeShell() {
        state = std::make_unique<AppState>(fakes.services());
        state->setPanelVisible(BrokerKind::publicBroker, false);
        state->setPanelVisible(BrokerKind::fidelity, false);
        shell = std::make_unique<DesktopShell>(*state);
    }
    void TearDown() override {
        shell.reset();
        qInstallMessageHandler(previousHandler);
    }

    test::TempGroup group;
    test::TempConfigHome settingsDir;
    test::Fakes fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DesktopShell> shell;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(DesktopShellTest, TheDropDownShowsItsViewAtTheIconAndStartsTheStateOnce) {
    makeShell();
    DropDown& dropDown = shell->dropDown();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect icon(screen.right() - 30, screen.top(), 24, 24);
    dropDown.show(icon);
    ASSERT_NE(dropDown.window(), nullptr);
    EXPECT_TRUE(dropDown.isVisible());
    EXPECT_EQ(dropDown.window()->width(), 380);
    EXPECT_GT(dropDown.window()->height(), 100);
    EXPECT_TRUE(screen.contains(dropDown.window()->geometry()));
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });

    dropDown.toggle(icon);
    EXPECT_FALSE(dropDown.isVisible());
    dropDown.toggle(icon);
    EXPECT_TRUE(dropDown.isVisible());
    test::pumpUntil([] { return true; });
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

// Nothing moves under the pointer when a refresh ends, the cards take the
// whole width, and the window follows its content when a card changes.
TEST_F(DesktopShellTest, TheDropDownKeepsItsButtonsInPlaceAndFollowsItsContent) {
    // Days of history already: the cards' trend lines show before and after.
    fakes.history->recorded = {test::fullSnapshot(BrokerKind::fidelity),
                               test::fullSnapshot(BrokerKind::fidelity)};
    makeShell();
    DropDown& dropDown = shell->dropDown();
    dropDown.show(std::nullopt);
    QQuickWindow& window = *dropDown.window();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });
    // The trend is read on its own: its line is there before anything is measured.
    test::pumpUntil([&] { return state->trend(BrokerKind::fidelity).size() >= 2; });

    // Figures as current as they are now: no health line comes or goes.
    PortfolioSnapshot current = test::fullSnapshot(BrokerKind::fidelity);
    current.updatedAt = QDateTime::currentDateTimeUtc();
    const auto gate = std::make_shared<test::Gate>();
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(current, gate));
    shell->model().refreshAll();
    ASSERT_TRUE(state->isRefreshing());
    waitForFrame(window);
    const auto placeOf = [&](const QString& text) {
        QQuickItem* button = buttonNamed(window, text);
        return button ? QRectF(button->mapToScene({0, 0}), button->size()) : QRectF();
    };
    const QRectF busy = placeOf(QStringLiteral("Refreshing…"));
    const QRectF settings = placeOf(QStringLiteral("Settings"));
    const QRectF quit = placeOf(QStringLiteral("Quit"));
    ASSERT_FALSE(busy.isNull());
    ASSERT_FALSE(settings.isNull());

    gate->open();
    test::pumpUntil([&] { return !state->isRefreshing(); });
    waitForFrame(window);
    EXPECT_EQ(placeOf(QStringLiteral("Refresh")), busy);
    EXPECT_EQ(placeOf(QStringLiteral("Settings")), settings);
    EXPECT_EQ(placeOf(QStringLiteral("Quit")), quit);

    const QList<QQuickItem*> cards = itemsOfType(window, "BrokerStatusCard");
    ASSERT_EQ(cards.size(), 2);
    const qreal column = window.width() - 2 * 14;  // the view's padding
    const QList<QQuickItem*> view = itemsOfType(window, "DropDownView");
    ASSERT_EQ(view.size(), 1);
    const int withFigures = window.height();
    EXPECT_EQ(withFigures, qCeil(view[0]->implicitHeight()));
    test::runTask(state->signOutFidelity());
    waitForFrame(window);
    EXPECT_NE(window.height(), withFigures);
    EXPECT_EQ(window.height(), qCeil(view[0]->implicitHeight()));
    for (QQuickItem* card : cards) EXPECT_EQ(card->width(), column);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

TEST_F(DesktopShellTest, SettingsAndActivationWithoutATrayOpenMain) {
    makeShell();
    shell->handle(SingleInstance::Request::settings);
    EXPECT_TRUE(shell->windows().isOpen(WindowId::Main));
    shell->windows().close(WindowId::Main);
    // No tray entry is shown in this test: activation falls back to "main".
    shell->handle(SingleInstance::Request::activate);
    EXPECT_TRUE(shell->windows().isOpen(WindowId::Main));
    EXPECT_FALSE(shell->dropDown().isVisible());
    EXPECT_EQ(shell->windows().window(WindowId::Main)->minimumSize(), QSize(560, 480));
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

// No tray host on the test display and bus: a launch by hand opens "main" at
// once; one at login gives the panel time to come first.
TEST_F(DesktopShellTest, WithoutATrayALaunchAtLoginWaitsForOneBeforeItOpensMain) {
    makeShell();
    shell->launch(SingleInstance::Request::activate, std::chrono::milliseconds(200));
    EXPECT_FALSE(shell->tray().isInstalled());
    EXPECT_FALSE(shell->windows().isOpen(WindowId::Main));
    test::pumpUntil([&] { return shell->windows().isOpen(WindowId::Main); });

    shell->windows().close(WindowId::Main);
    shell->launch(SingleInstance::Request::activate);
    EXPECT_TRUE(shell->windows().isOpen(WindowId::Main));
}

TEST_F(DesktopShellTest, PanelsOpenOverTheirBrokersPresentation) {
    makeShell();
    for (const WindowId id : {WindowId::PublicDesktop, WindowId::FidelityDesktop}) {
        shell->windows().open(id);
        QWindow* panel = shell->windows().window(id);
        ASSERT_NE(panel, nullptr) << qmlWarnings.join(u'\n').toStdString();
        EXPECT_EQ(panel->property("windowId").toInt(), int(id));
        EXPECT_GE(panel->width(), 280);
    }
    EXPECT_EQ(shell->windows().window(WindowId::PublicDesktop)->title(), "Public Positions");
    shell->windows().close(WindowId::PublicDesktop);
    EXPECT_FALSE(shell->windows().isOpen(WindowId::PublicDesktop));
    EXPECT_TRUE(shell->windows().isOpen(WindowId::FidelityDesktop));
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

// The desktop's search asks for a broker's panel: it opens, and the wish is
// kept as the panel's own switch keeps it.
TEST_F(DesktopShellTest, ShowPanelRequestsOpenThatBrokersPanel) {
    makeShell();
    const struct {
        SingleInstance::Request request;
        WindowId panel;
        BrokerKind broker;
    } cases[] = {
        {SingleInstance::Request::fidelityPanel, WindowId::FidelityDesktop, BrokerKind::fidelity},
        {SingleInstance::Request::publicPanel, WindowId::PublicDesktop, BrokerKind::publicBroker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(identifier(c.panel).toStdString());
        shell->handle(c.request);
        EXPECT_TRUE(shell->windows().isOpen(c.panel));
        EXPECT_TRUE(c.broker == BrokerKind::fidelity ? state->showFidelityPanel()
                                                     : state->showPublicPanel());
        shell->windows().close(c.panel);
    }
    EXPECT_FALSE(shell->windows().isOpen(WindowId::Main));
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

// The views open and close windows through the registry by their typed identifiers.
TEST_F(DesktopShellTest, QmlReachesTheWindowsAndTheStateByTypedNames) {
    makeShell();
    QQmlComponent component(&shell->engine());
    component.setData(R"(
        import QtQml
        import Holdara.Shell
        QtObject {
            function openMain() { Windows.open(WindowId.Main) }
            function hidePublicPanel() { App.setPanelVisible(WindowId.PublicDesktop, false) }
        })",
                      QUrl(QStringLiteral("qrc:/Holdara/test/Caller.qml")));
    std::unique_ptr<QObject> caller(component.create());
    ASSERT_TRUE(caller) << component.errorString().toStdString();
    QMetaObject::invokeMethod(caller.get(), "openMain");
    EXPECT_TRUE(shell->windows().isOpen(WindowId::Main));
    state->setPanelVisible(BrokerKind::publicBroker, true);
    QMetaObject::invokeMethod(caller.get(), "hidePublicPanel");
    EXPECT_FALSE(state->showPublicPanel());
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

TEST_F(DesktopShellTest, AKeyringThatDoesNotAnswerLeavesTheDropDownWorking) {
    fakes.secrets->readGate = std::make_shared<test::Gate>();
    makeShell();
    DropDown& dropDown = shell->dropDown();
    dropDown.show(std::nullopt);
    ASSERT_TRUE(dropDown.isVisible());
    // The refresh waits on the keyring; the window still answers.
    QElapsedTimer clock;
    clock.start();
    test::pumpUntil([&] { return clock.elapsed() > 300; });
    EXPECT_TRUE(state->isRefreshing());
    dropDown.toggle(std::nullopt);
    EXPECT_FALSE(dropDown.isVisible());

    fakes.secrets->readGate->open();
    test::pumpUntil([&] { return !state->isRefreshing(); });
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);
}

// The items of `root`'s tree that are busy indicators.
int busyIndicatorsUnder(QQuickItem* root) {
    int found = root->inherits("QQuickBusyIndicator") ? 1 : 0;
    for (QQuickItem* child : root->childItems()) found += busyIndicatorsUnder(child);
    return found;
}

// The busy indicator's animators run where the window draws; a hidden window
// never draws, so each refresh left their jobs behind. It is there only while
// the drop-down shows a refresh, however the refreshes and showings interleave.
TEST_F(DesktopShellTest, TheBusyIndicatorIsMadeOnlyWhileTheDropDownShowsARefresh) {
    makeShell();
    DropDown& dropDown = shell->dropDown();
    dropDown.show(std::nullopt);
    QQuickWindow& window = *dropDown.window();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });
    const auto busy = [&] { return busyIndicatorsUnder(window.contentItem()); };
    EXPECT_EQ(busy(), 0);
    const auto heldRefresh = [&] {
        const auto gate = std::make_shared<test::Gate>();
        fakes.fidelity->fetches.push_back(
            Outcome<PortfolioSnapshot>::success(test::fullSnapshot(BrokerKind::fidelity), gate));
        shell->model().refreshAll();
        return gate;
    };
    const auto finish = [&](const std::shared_ptr<test::Gate>& gate) {
        gate->open();
        test::pumpUntil([&] { return !state->isRefreshing(); });
    };

    auto gate = heldRefresh();
    ASSERT_TRUE(state->isRefreshing());
    EXPECT_EQ(busy(), 1);
    dropDown.hide();
    ASSERT_FALSE(dropDown.isVisible());
    EXPECT_EQ(busy(), 0);
    finish(gate);

    for (int i = 0; i < 3; ++i) {
        gate = heldRefresh();
        ASSERT_TRUE(state->isRefreshing());
        EXPECT_EQ(busy(), 0) << "hidden refresh " << i;
        finish(gate);
    }

    gate = heldRefresh();
    dropDown.show(std::nullopt);
    EXPECT_EQ(busy(), 1);
    finish(gate);
    EXPECT_EQ(busy(), 0);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

// Every text shown in the drop-down and the panels that holds `marker`.
void collectTexts(QQuickItem* item, const QString& marker, QList<QQuickItem*>& found) {
    if (item->inherits("QQuickText") && item->isVisible() &&
        item->property("text").toString().contains(marker)) {
        found.append(item);
    }
    for (QQuickItem* child : item->childItems()) collectTexts(child, marker, found);
}

QList<QQuickItem*> textsHolding(const QList<QWindow*>& windows, const QString& marker) {
    QList<QQuickItem*> found;
    for (QWindow* window : windows) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            collectTexts(quick->contentItem(), marker, found);
        }
    }
    return found;
}

constexpr int plainText = 0;  // Text.PlainText

// Markup in a broker's texts and in an error page: shown as the characters
// it is, fetching nothing, and a long error stays within the drop-down.
TEST_F(DesktopShellTest, OutsideTextIsShownAsPlainTextAndFetchesNothing) {
    test::HostilePeer peer;
    const QString image = QStringLiteral("<img src=\"%1\">").arg(peer.url("/t").toString());
    PortfolioSnapshot hostile = test::fullSnapshot(BrokerKind::fidelity);
    for (Position& p : hostile.positions) {
        p.symbol = image;
        p.accountName = image + QStringLiteral("<b>bold</b><font size=7>big</font><h1>H</h1>");
    }
    SnapshotStore::save(hostile);
    fakes.fidelity->fetches.clear();
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::error(
        image + QStringLiteral("<a href=\"%1\">link</a>").arg(peer.url("/a").toString()) +
        QString(600, u'W')));
    makeShell();
    DropDown& dropDown = shell->dropDown();
    dropDown.show(std::nullopt);
    shell->windows().open(WindowId::FidelityDesktop);
    test::pumpUntil([&] { return state->lastError().has_value(); });
    QElapsedTimer clock;
    clock.start();
    test::pumpUntil([&] { return clock.elapsed() > 500; });

    QWindow* panel = shell->windows().window(WindowId::FidelityDesktop);
    const QString marker = QStringLiteral("<img");
    // The error line, and the broker's texts in the panel.
    EXPECT_FALSE(textsHolding({dropDown.window()}, marker).isEmpty());
    EXPECT_FALSE(textsHolding({panel}, marker).isEmpty());
    const QList<QQuickItem*> shown = textsHolding({dropDown.window(), panel}, marker);
    for (const QQuickItem* text : shown) {
        EXPECT_EQ(text->property("textFormat").toInt(), plainText)
            << text->property("text").toString().toStdString();
    }
    EXPECT_EQ(peer.totalRequests(), 0);

    EXPECT_EQ(dropDown.window()->width(), 380);
    const QList<QQuickItem*> errorLines = textsHolding({dropDown.window()}, QStringLiteral("WWW"));
    ASSERT_FALSE(errorLines.isEmpty());
    for (const QQuickItem* text : errorLines) {
        EXPECT_LE(text->mapRectToScene(text->boundingRect()).right(), 380);
    }
}

}  // namespace
}  // namespace holdara::ui
