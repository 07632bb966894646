/*
 * Runs StateNotifier against a NotificationServer double on the session bus. The tests check which
 * desktop notices AppState changes produce, their words and actions, when they close, and when
 * they are held back. The fixture routes Clock to its now member, so moving now moves the
 * application's time. readyState builds an AppState over fakes, waits for its stored flags and
 * only then creates the notifier, whose open callback records window ids in opened. Notices travel
 * over D-Bus, so tests pump events until the expected calls arrive, then pump a little longer to
 * show that no further call follows.
 */
#include "ui/state_notifier.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include "app/broker_adapters.h"
#include "base/clock.h"
#include "core/app/app_fakes.h"
#include "publicapi/public_client_error.h"
#include "store/alert_settings.h"
#include "store/snapshot_store.h"
#include "support/notification_server.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/sim_process.h"
#include "support/temp_env.h"

namespace holdara::ui {
namespace {

using test::NotificationServer;
using test::Outcome;
using test::pumpUntil;
using test::row;
using test::runTask;
using test::snapshotOf;
using Key = KeyringStore::Key;
using namespace std::chrono_literals;

// Unlike pumpUntil, this runs events for a fixed time, so a check made afterwards can show that
// nothing more arrived in that window.
void pumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class StateNotificationsBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads now on each call, so assigning now later in a test changes what Clock
        // returns from then on.
        Clock::setSource([this] { return now; });
        ASSERT_TRUE(server.isServing());
    }
    // Clearing the source keeps later tests from calling into this lambda after the fixture it
    // captures is destroyed.
    void TearDown() override { Clock::setSource({}); }

    // The state once its stored flags are read, told to the desktop.
    std::unique_ptr<AppState> readyState(AppServices services) {
        auto state = std::make_unique<AppState>(std::move(services));
        runTask(state->waitForStoredFlags(), 5s);
        // The callback appends each window a notice action asks for, so opened keeps the order in
        // which actions arrived.
        notifier =
            std::make_unique<StateNotifier>(*state, desktop, [this](WindowId id) { opened << id; });
        return state;
    }

    // Figures of the moment, as a broker answers them.
    PortfolioSnapshot fetched(BrokerKind broker, QList<Position> rows, double total,
                              SnapshotStatus status = SnapshotStatus::ok) const {
        PortfolioSnapshot snapshot = snapshotOf(broker, std::move(rows), total, status);
        // The snapshot is stamped with the fixture's time, so it carries the clock the test has
        // set rather than the sample's own stamp.
        snapshot.updatedAt = now;
        return snapshot;
    }

    test::TempConfigHome config;
    test::TempGroup group;
    test::Fakes fakes;
    // Thursday 2026-12-17, 10:00 in New York: the market is open.
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(15, 0), QTimeZone::utc());
    NotificationServer server;
    DesktopNotifications desktop;
    std::unique_ptr<StateNotifier> notifier;
    QList<WindowId> opened;
};

TEST_F(StateNotificationsBusTest, AnExpiredSessionIsToldOnceOffersTheSignInAndGoesWhenItIsBack) {
    // A stored Fidelity holding plus likelySignedIn set up a session that used to work.
    // NeverSignedInIsNoExpiry has neither of these and gets plain needsSignIn with no notice.
    SnapshotStore::save(
        snapshotOf(BrokerKind::fidelity, {row(QStringLiteral("QQQ"), 2, 400)}, 800));
    fakes.fidelity->likelySignedIn = true;
    auto state = readyState(fakes.services());
    // The first refresh finds the session expired; the next ones find no one signed in.
    for (int i = 0; i < 3; ++i) {
        fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(
            fetched(BrokerKind::fidelity, {}, 0, SnapshotStatus::needsSignIn)));
        runTask(state->refreshFidelity(), 5s);
        if (i == 0) {
            ASSERT_EQ(state->health(BrokerKind::fidelity).state, HealthState::sessionExpired);
        }
    }
    // Three failing refreshes in a row still give exactly one notice. The extra 200 ms pump gives
    // any duplicate time to show up before the count is checked.
    pumpUntil([&] { return !server.notifies().isEmpty(); });
    pumpFor(200);
    ASSERT_EQ(server.notifies().size(), 1);
    const NotificationServer::Call& call = server.notifies().first();
    EXPECT_EQ(call.summary, QStringLiteral("Fidelity session expired"));
    EXPECT_EQ(call.body,
              QStringLiteral("Sign in again to keep your Fidelity holdings up to date."));
    // Notification actions come as key and label pairs, so value(1) is the label of the first
    // action.
    EXPECT_EQ(call.actions.value(1), QStringLiteral("Sign in…"));

    // Both "open" and "default" (a click on the notice itself) open the Fidelity sign-in window,
    // so opened ends with two such entries.
    server.invokeAction(call.id, QStringLiteral("open"));
    pumpUntil([&] { return opened.size() == 1; });
    server.invokeAction(call.id, QStringLiteral("default"));
    pumpUntil([&] { return opened.size() == 2; });
    EXPECT_EQ(opened, (QList<WindowId>{WindowId::FidelityLogin, WindowId::FidelityLogin}));

    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(
        fetched(BrokerKind::fidelity, {row(QStringLiteral("QQQ"), 2, 401)}, 802)));
    // Once a refresh succeeds with holdings again, the notice is closed by its own id.
    runTask(state->refreshFidelity(), 5s);
    pumpUntil([&] { return !server.closeCalls().isEmpty(); });
    EXPECT_EQ(server.closeCalls(), (QList<uint>{call.id}));
    EXPECT_TRUE(server.shown().isEmpty());
}

// With likelySignedIn false, needsSignIn is treated as never signed in rather than expired, and
// 300 ms of pumping shows that no notice is sent.
TEST_F(StateNotificationsBusTest, NeverSignedInIsNoExpiry) {
    fakes.fidelity->likelySignedIn = false;
    auto state = readyState(fakes.services());
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(
        fetched(BrokerKind::fidelity, {}, 0, SnapshotStatus::needsSignIn)));
    runTask(state->refreshFidelity(), 5s);
    ASSERT_EQ(state->health(BrokerKind::fidelity).state, HealthState::needsSignIn);
    pumpFor(300);
    EXPECT_TRUE(server.notifies().isEmpty());
}

TEST_F(StateNotificationsBusTest, ARejectedSecretOffersTheSettings) {
    fakes.secrets->items[Key::publicSecret] = "old-secret";
    auto state = readyState(fakes.services());
    // The Public fake raises a 403 secret rejection, which becomes a notice pointing at the
    // settings.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::raise(PublicClientError::secretRejected(403)));
    runTask(state->refreshPublic(), 5s);
    pumpUntil([&] { return !server.notifies().isEmpty(); });
    const NotificationServer::Call& call = server.notifies().first();
    EXPECT_EQ(call.summary, QStringLiteral("Public.com rejected the API secret"));
    EXPECT_EQ(call.body, QStringLiteral("Paste a new secret in Holdara's settings."));
    // value(3) is the label of the second key and label pair; invoking "open" opens the main
    // window.
    EXPECT_EQ(call.actions.value(3), QStringLiteral("Open settings…"));
    server.invokeAction(call.id, QStringLiteral("open"));
    pumpUntil([&] { return !opened.isEmpty(); });
    EXPECT_EQ(opened, (QList<WindowId>{WindowId::Main}));

    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        fetched(BrokerKind::publicBroker, {row(QStringLiteral("VTI"), 1, 250)}, 250)));
    // A successful refresh after the rejection closes the notice by its id.
    runTask(state->refreshPublic(), 5s);
    pumpUntil([&] { return !server.closeCalls().isEmpty(); });
    EXPECT_EQ(server.closeCalls(), (QList<uint>{call.id}));
}

// With alerts on, four rows move 6.4%, -5%, 2.5% and 0.4%, and the account moves -3.1%. This
// yields two notices: one grouping three of the holdings and one for the account total.
TEST_F(StateNotificationsBusTest, HoldingsThatCrossTogetherMakeOneNotice) {
    AlertSettings::setEnabled(true);
    fakes.secrets->items[Key::publicSecret] = "s";
    auto state = readyState(fakes.services());
    QList<Position> rows;
    for (const auto& [symbol, percent] :
         {std::pair{"NVDA", 6.4}, {"AMD", -5.0}, {"AAPL", 2.5}, {"VTI", 0.4}}) {
        Position position = row(QString::fromLatin1(symbol), 10, 100);
        position.dayChangePercent = percent;
        rows << position;
    }
    PortfolioSnapshot moved = fetched(BrokerKind::publicBroker, rows, 4000);
    moved.dayChangePercent = -3.1;
    // Two identical refreshes still give only two notices, so each move is told once.
    for (int i = 0; i < 2; ++i) {
        fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(moved));
        runTask(state->refreshPublic(), 5s);
    }
    pumpUntil([&] { return server.notifies().size() == 2; });
    pumpFor(200);
    ASSERT_EQ(server.notifies().size(), 2);
    QStringList summaries;
    for (const auto& call : server.notifies()) summaries << call.summary;
    summaries.sort();
    EXPECT_EQ(summaries, (QStringList{QStringLiteral("3 holdings at Public moved today"),
                                      QStringLiteral("Public down 3.1% today")}));

    // Started again the same day, the application remembers what it told.
    notifier = std::make_unique<StateNotifier>(*state, desktop, [](WindowId) {});
    now = now.addSecs(600);
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(moved));
    runTask(state->refreshPublic(), 5s);
    pumpFor(200);
    EXPECT_EQ(server.notifies().size(), 2);
}

TEST_F(StateNotificationsBusTest, AHoldingThatMovedAtTheSimulatedBrokerIsAnnounced) {
    // SimProcess serves a simulated broker, and a real PublicApiBroker is pointed at its base URL
    // in place of the fake. The 20% account threshold keeps the total from alerting, and the 0.5%
    // position threshold lets a single holding through.
    test::SimProcess sim;
    AlertSettings::setEnabled(true);
    AlertSettings::setBrokerPercent(20);
    AlertSettings::setPositionPercent(0.5);
    fakes.secrets->items[Key::publicSecret] = "demo-secret";
    AppServices services = fakes.services();
    services.publicBroker = std::make_shared<PublicApiBroker>(services.secrets, sim.baseUrl());
    auto state = readyState(std::move(services));
    runTask(state->refreshPublic(), 30s);
    ASSERT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
    pumpUntil([&] { return !server.notifies().isEmpty(); });

    // Of the simulated holdings only Apple (+0.66%) moved half a percent.
    const NotificationServer::Call& call = server.notifies().first();
    // The summary rounds +0.66% to one decimal and adds the holding's value in dollars. The body
    // names the broker and carries no actions.
    EXPECT_EQ(call.summary, QStringLiteral("AAPL up 0.7% today · $4,737.50"));
    EXPECT_EQ(call.body, QStringLiteral("Held at Public"));
    EXPECT_TRUE(call.actions.isEmpty());

    // The same move an hour later is not told again; outside the session nothing is.
    now = now.addSecs(3600);
    runTask(state->refreshPublic(), 30s);
    // 22:00 UTC on Friday 18 December is 17:00 in New York, after the session, so this refresh
    // announces nothing.
    now = QDateTime(QDate(2026, 12, 18), QTime(22, 0), QTimeZone::utc());
    runTask(state->refreshPublic(), 30s);
    pumpFor(300);
    // After both later refreshes there is still exactly the first notice.
    EXPECT_EQ(server.notifies().size(), 1);
}

}  // namespace
}  // namespace holdara::ui
