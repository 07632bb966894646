/*
 * Tests AppState against the controllable fakes from app_fakes.h and, in a second fixture, against
 * the real keyring and a simulated broker process. Each AppStateTest case gets a temporary config
 * home, a group folder and a fake clock: SetUp points Clock at the `now` member, so a test moves
 * time by assigning to it. States are built from the fakes' services; readyState also waits for
 * the start-up keyring read, after which the secret and session flags are settled. Asynchronous
 * methods are driven with runTask, or with pumpUntil while a Gate holds a fake's answer, so
 * refreshes, saves and privacy changes can interleave with a fetch in flight.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/broker_adapters.h"
#include "app/standard_services.h"
#include "base/clock.h"
#include "core/app/app_fakes.h"
#include "model/snapshot_json.h"
#include "net/network.h"
#include "publicapi/public_client_error.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"
#include "store/shared_folder.h"
#include "store/snapshot_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

using test::Fakes;
using test::Gate;
using test::Outcome;
using test::row;
using test::runTask;
using test::snapshotOf;
using Key = KeyringStore::Key;
using namespace std::chrono_literals;

// The snapshot as the widgets would read it from the container file.
std::optional<PortfolioSnapshot> fileSnapshot(BrokerKind kind) {
    // Reads the file itself instead of calling SnapshotStore::load, so a test sees exactly what
    // was written. A missing file gives nullopt; filePath's optional is dereferenced, which relies
    // on the fixture's TempGroup providing a group folder.
    QFile file(*SnapshotStore::filePath(kind));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return decodeSnapshot(std::string_view(bytes.constData(), size_t(bytes.size())));
}

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures `this`, so every Clock read inside the state returns the fixture's
        // `now`; tests advance time by assigning to that member.
        Clock::setSource([this] { return now; });
    }
    // Restores the default clock source so no later code reads through a pointer to a destroyed
    // fixture.
    void TearDown() override { Clock::setSource({}); }

    // Each call builds a fresh state from the same Fakes, so deques, counters and keyring items
    // carry over between states in one test unless a test clears them.
    std::unique_ptr<AppState> makeState() { return std::make_unique<AppState>(fakes.services()); }
    // A state whose start-up keyring read has finished.
    std::unique_ptr<AppState> readyState() {
        auto state = makeState();
        // waitForStoredFlags completes once the start-up keyring and session reads have answered,
        // so hasPublicSecret and fidelitySignedIn reflect the fakes.
        runTask(state->waitForStoredFlags(), 5s);
        return state;
    }
    void storeSecret(const QByteArray& secret) { fakes.secrets->items[Key::publicSecret] = secret; }

    test::TempConfigHome settingsDir;
    test::TempGroup group;
    Fakes fakes;
    // Fixture start time, a Monday afternoon in UTC, which the tick test treats as the opening of
    // the New York session.
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(14, 30), Qt::UTC);
};

// MARK: start-up

TEST_F(AppStateTest, NothingStoredGivesPlaceholdersAndDefaultsWithoutTouchingAnything) {
    auto state = makeState();
    EXPECT_EQ(state->publicSnapshot(), PortfolioSnapshot::setup(BrokerKind::publicBroker));
    EXPECT_EQ(state->fidelitySnapshot(), PortfolioSnapshot::setup(BrokerKind::fidelity));
    // Default refresh interval of 3600 s, one hour, when no shared setting exists.
    EXPECT_EQ(state->refreshInterval(), 3600);
    EXPECT_TRUE(state->showFidelityPanel());
    EXPECT_TRUE(state->showPublicPanel());
    EXPECT_EQ(state->panelFontScale(), 1.0);
    EXPECT_TRUE(state->trayShowsWarning());
    EXPECT_FALSE(state->lastHoldingsUpdate().has_value());
    EXPECT_FALSE(state->isRefreshing());
    EXPECT_EQ(state->updateStatus(), AppUpdateStatus::idle());
    // Nothing started: no timer, no keyring read yet, no network, no file.
    EXPECT_TRUE(fakes.timers.made.empty());
    EXPECT_EQ(fakes.secrets->reads, 0);
    EXPECT_TRUE(fakes.publicBroker->secretsSeen.isEmpty());
    EXPECT_EQ(fakes.fidelity->fetchCalls, 0);
    EXPECT_EQ(fakes.updates->calls, 0);
    EXPECT_EQ(fakes.store->saves, 0);

    // Even after the flags are read nothing is started; timers appear only with start().
    runTask(state->waitForStoredFlags(), 5s);
    EXPECT_FALSE(state->hasPublicSecret());
    EXPECT_FALSE(state->fidelitySignedIn());
    EXPECT_TRUE(fakes.timers.made.empty());
}

TEST_F(AppStateTest, StoredFlagsAreReadAfterConstruction) {
    struct Case {
        std::optional<QByteArray> secret;
        bool fidelitySession;
        bool hasSecret;
    };
    // An item that is present but empty still counts as a stored secret, the two-byte item of the
    // third case is read as no secret, and an absent item is no secret. The fidelity flag is
    // copied from isLikelySignedIn in every case.
    const Case cases[] = {
        {QByteArray("abc"), true, true},
        {QByteArray(""), false, true},  // an empty item still counts as stored
        {QByteArray("\xff\xfe", 2), false, false},
        {std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        // Cleared before each case because every state in the loop shares the same FakeSecrets.
        fakes.secrets->items.clear();
        if (c.secret) storeSecret(*c.secret);
        fakes.fidelity->likelySignedIn = c.fidelitySession;
        auto state = readyState();
        EXPECT_EQ(state->hasPublicSecret(), c.hasSecret);
        EXPECT_EQ(state->fidelitySignedIn(), c.fidelitySession);
    }
}

TEST_F(AppStateTest, ASlowStartUpReadDoesNotUndoANewerAnswer) {
    storeSecret("s");
    fakes.fidelity->likelySignedIn = true;
    // With the gate set, FakeSecrets::getData copies the stored value before it waits, so the
    // start-up read will answer "s" even after the item is removed.
    fakes.secrets->readGate = std::make_shared<Gate>();
    auto state = makeState();
    // Waiting until the read has begun ensures that the clear below runs while the read is
    // suspended.
    test::pumpUntil([&] { return fakes.secrets->reads == 1; });  // the start-up read waits

    runTask(state->clearAllSecrets(), 5s);  // removes only, reads nothing
    ASSERT_FALSE(state->hasPublicSecret());
    // The start-up read now answers with what was stored before the clear.
    fakes.secrets->readGate->open();
    // The late answer still says a secret exists and a session is signed in; both flags must stay
    // false, because the clear is newer than the read.
    runTask(state->waitForStoredFlags(), 5s);
    EXPECT_FALSE(state->hasPublicSecret());
    EXPECT_FALSE(state->fidelitySignedIn());
}

TEST_F(AppStateTest, PanelFlagsFollowTheLegacyFlagUnlessSetThemselves) {
    struct Case {
        QVariant legacy, fidelity, publicFlag;
        bool expectFidelity, expectPublic;
    };
    // The legacy showDesktopPanels flag sets both panels unless a per-panel key is present, and a
    // per-panel key wins over it. In case four, a legacy true with fidelity false gives fidelity
    // hidden and public shown, and a non-boolean legacy value is ignored so both default to shown.
    const Case cases[] = {
        {{}, {}, {}, true, true},
        {false, {}, {}, false, false},
        {false, {}, true, false, true},
        {true, false, {}, false, true},
        {QStringLiteral("maybe"), {}, {}, true, true},
    };
    for (const Case& c : cases) {
        {
            // The inner scope releases this settings object before the state opens its own.
            const auto settings = openAppSettings();
            settings->clear();
            if (c.legacy.isValid()) settings->setValue("showDesktopPanels", c.legacy);
            if (c.fidelity.isValid()) settings->setValue("showFidelityPanel", c.fidelity);
            if (c.publicFlag.isValid()) settings->setValue("showPublicPanel", c.publicFlag);
        }
        auto state = makeState();
        EXPECT_EQ(state->showFidelityPanel(), c.expectFidelity)
            << c.legacy.toString().toStdString();
        EXPECT_EQ(state->showPublicPanel(), c.expectPublic) << c.legacy.toString().toStdString();
    }
}

TEST_F(AppStateTest, SharedSettingsAreRead) {
    // Values written through RefreshSettings and DisplaySettings are exactly what a new state
    // reports.
    RefreshSettings::setSeconds(900);
    DisplaySettings::setFontScale(1.2);
    auto state = makeState();
    EXPECT_EQ(state->refreshInterval(), 900);
    EXPECT_EQ(state->panelFontScale(), 1.2);
}

TEST_F(AppStateTest, TheRefreshTickKeepsTheIntervalAndItsFloor) {
    struct Case {
        double stored;
        int notYet, due;  // seconds after the first cycle
    };
    // Monday 2026-03-02 14:30 UTC is 9:30 in New York: the session has begun.
    const Case cases[] = {{30, 20, 60}, {900, 840, 900}, {14400, 14340, 14400}};
    const QDateTime opening = now;
    for (const Case& c : cases) {
        now = opening;
        RefreshSettings::setSeconds(c.stored);
        // Each state makes its own pair of timers: made[0] is the refresh tick and made[1] the
        // update timer.
        fakes.timers.made.clear();
        fakes.fidelity->fetchCalls = 0;
        auto state = readyState();
        // Only a fidelity fetch is queued: no public secret is stored, so the cycle must skip
        // publicBroker, and any unexpected call would throw from play.
        fakes.fidelity->fetches.push_back(
            Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
        fakes.updates->outcomes.push_back(
            Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
        state->start();
        ASSERT_EQ(fakes.timers.made.size(), 2u);
        const test::FakeTimer* tick = fakes.timers.made[0];
        EXPECT_EQ(tick->interval, 60s) << c.stored;
        EXPECT_EQ(tick->tolerance, 5s) << c.stored;
        // 43200 s, twelve hours between update checks.
        EXPECT_EQ(fakes.timers.made[1]->interval, 43200s);
        test::pumpUntil([&] {
            return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing() &&
                   !state->isUpdating();
        });

        now = opening.addSecs(c.notYet);
        tick->action();
        QCoreApplication::processEvents();
        EXPECT_EQ(fakes.fidelity->fetchCalls, 1) << c.stored;

        now = opening.addSecs(c.due);
        // The second fetch is queued only now, so a fetch at the notYet tick would have found an
        // empty deque and thrown.
        fakes.fidelity->fetches.push_back(
            Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
        tick->action();
        test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 2 && !state->isRefreshing(); });
    }
}

TEST_F(AppStateTest, StartTwiceMakesOneTimerOneRefreshAndOneCheck) {
    storeSecret("s3cret");
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000)));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    auto state = readyState();

    state->start();
    // The second start must be a no-op: no new timers, no second cycle and no second update check.
    state->start();
    // start() itself returns before any refresh begins.
    EXPECT_TRUE(fakes.publicBroker->secretsSeen.isEmpty());
    test::pumpUntil([&] {
        return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing() && !state->isUpdating() &&
               fakes.updates->calls == 1;
    });
    EXPECT_EQ(fakes.timers.made.size(), 2u);  // the refresh timer and the update timer
    // live counts FakeTimers not yet destroyed; 2 shows the second start neither made nor replaced
    // any timer.
    EXPECT_EQ(fakes.timers.live, 2);
    EXPECT_EQ(fakes.publicBroker->secretsSeen, QStringList{"s3cret"});
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);
    EXPECT_EQ(fakes.updates->calls, 1);
    EXPECT_EQ(state->updateStatus(), AppUpdateStatus::upToDate());
}

TEST_F(AppStateTest, TimerFiringRunsACycleAndHoldsTheStateWeakly) {
    auto state = readyState();
    state->start();
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });

    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    // A copy of the action, kept so it can still be called after the state and its timers are
    // gone.
    const auto fire = fakes.timers.made[0]->action;
    // One hour matches the default interval, so this firing is due and runs a full cycle.
    now = now.addSecs(3600);
    fire();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 2 && !state->isRefreshing(); });

    // Destroying the state also destroys its timers; the copied action must find the state gone
    // and do nothing.
    state.reset();
    fire();  // the state is gone: nothing runs
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.fidelity->fetchCalls, 2);
}

TEST_F(AppStateTest, StoredFidelityRowsOfAccountNumbersAreCleanedAndResaved) {
    // Both symbols look like account numbers. On load the state drops such rows, sets status empty
    // with an explanation, keeps the stored total of 777 and writes the cleaned snapshot back, so
    // the file matches what is shown.
    PortfolioSnapshot stored =
        snapshotOf(BrokerKind::fidelity, {row("Z12345678", 5, 10), row("123456789", 2, 3)}, 777);
    SnapshotStore::save(stored);
    auto state = makeState();
    EXPECT_EQ(state->fidelitySnapshot().status, SnapshotStatus::empty);
    EXPECT_EQ(state->fidelitySnapshot().message,
              "Ignored invalid Fidelity rows (account IDs were parsed as holdings). Refresh "
              "Fidelity.");
    EXPECT_EQ(state->fidelitySnapshot().totalValue, 777);
    EXPECT_TRUE(state->fidelitySnapshot().positions.isEmpty());
    EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), state->fidelitySnapshot());
}

TEST_F(AppStateTest, UnchangedStoredSnapshotsAreNotRewritten) {
    // A stored snapshot that cleaning leaves as it is loads without any save, so starting the app
    // rewrites nothing.
    SnapshotStore::save(snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000));
    auto state = makeState();
    EXPECT_EQ(state->fidelitySnapshot().positions.size(), 1);
    EXPECT_EQ(fakes.store->saves, 0);
}

// MARK: clean-up

// MARK: Public

TEST_F(AppStateTest, SavingTheSecretCleansTheDraft) {
    struct Case {
        QString draft;
        std::optional<QByteArray> stored;
    };
    // Surrounding whitespace is stripped, then matching outer quotes of either kind; inner quotes
    // and inner spaces stay. "\"' in ner '\"" loses both quote pairs and keeps " in ner ", while a
    // draft that strips to nothing stores nothing.
    const Case cases[] = {
        {"  \"abc-123\"\n", "abc-123"}, {"\t'abc-123' ", "abc-123"}, {"\"' in ner '\"", " in ner "},
        {"a\"b'c", "a\"b'c"},           {" \"'' \" ", std::nullopt}, {"\n\t ", std::nullopt},
    };
    for (const Case& c : cases) {
        fakes.secrets->items.clear();
        // A cached token is present in every case, to show whether saving a secret discards it.
        fakes.secrets->items[Key::publicToken] = "cached";
        auto state = readyState();
        state->setPublicSecretDraft(c.draft);
        runTask(state->savePublicSecret(), 5s);
        const auto& items = fakes.secrets->items;
        if (c.stored) {
            ASSERT_TRUE(items.count(Key::publicSecret)) << c.draft.toStdString();
            EXPECT_EQ(items.at(Key::publicSecret), *c.stored);
            // Saving a secret removes the cached token, so no token obtained with the old secret
            // is reused.
            EXPECT_FALSE(items.count(Key::publicToken));
            EXPECT_TRUE(state->publicSecretDraft().isEmpty());
            EXPECT_TRUE(state->hasPublicSecret());
        } else {
            EXPECT_FALSE(items.count(Key::publicSecret)) << c.draft.toStdString();
            EXPECT_TRUE(items.count(Key::publicToken));
            // A draft that cleans to nothing is ignored silently: the draft is kept, the token
            // stays, and no error is set.
            EXPECT_EQ(state->publicSecretDraft(), c.draft);
            EXPECT_FALSE(state->lastError());
        }
    }
}

TEST_F(AppStateTest, AFailedSecretWriteReportsAndDoesNotRefresh) {
    // FakeSecrets also erases the key when a write fails, so nothing half-written remains.
    fakes.secrets->writeFailure = QStringLiteral("The keyring is locked.");
    auto state = readyState();
    state->setPublicSecretDraft("abc");
    runTask(state->savePublicSecretAndRefresh(), 5s);
    EXPECT_EQ(state->lastError(), "The keyring is locked.");
    // The draft survives the failure, so the user can retry without retyping it.
    EXPECT_EQ(state->publicSecretDraft(), "abc");
    EXPECT_TRUE(fakes.publicBroker->secretsSeen.isEmpty());
    // The placeholder's needsSecret status shows that no fetch replaced it.
    EXPECT_EQ(state->publicSnapshot().status, SnapshotStatus::needsSecret);
}

TEST_F(AppStateTest, SaveAndRefreshFetchesWithTheNewSecret) {
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000)));
    auto state = readyState();
    // The draft is cleaned to "new-secret" before the fetch uses it.
    state->setPublicSecretDraft(" \"new-secret\" ");
    runTask(state->savePublicSecretAndRefresh(), 5s);
    EXPECT_EQ(fakes.publicBroker->secretsSeen, QStringList{"new-secret"});
    EXPECT_EQ(state->publicSnapshot().status, SnapshotStatus::ok);
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), state->publicSnapshot());
}

TEST_F(AppStateTest, ANewSecretClearsTheOldRejectionAtOnce) {
    storeSecret("old");
    auto gate = std::make_shared<Gate>();
    // The first refresh is rejected with 401, which marks health secretRejected and sets
    // lastError.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::raise(PublicClientError::secretRejected(401)));
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000), gate));
    auto state = readyState();
    runTask(state->refreshPublic(), 5s);
    ASSERT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::secretRejected);
    ASSERT_TRUE(state->lastError());

    state->setPublicSecretDraft("new");
    // The save's fetch waits on the gate; the task is kept so the test can watch it finish.
    auto saving = state->savePublicSecretAndRefresh();
    test::pumpUntil([&] { return fakes.publicBroker->secretsSeen.size() == 2; });
    // The fetch with the new secret still waits: nothing says rejected any more.
    EXPECT_FALSE(state->lastError());
    // The rejection is cleared as soon as the new secret is saved, not when its fetch answers, and
    // health shows refreshing meanwhile.
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::refreshing);

    gate->open();
    test::pumpUntil([&] { return saving.isReady(); });
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
    EXPECT_FALSE(state->lastError());
}

TEST_F(AppStateTest, PublicRefreshPublishesSavesAndReloads) {
    // Leading and trailing spaces are kept: cleaning applies only when a draft is saved, not when
    // a stored secret is read.
    storeSecret(" stored as is ");
    const PortfolioSnapshot fetched =
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100), row("MSFT", 1, 50)}, 1050);
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(fetched));
    auto state = readyState();
    runTask(state->refreshPublic(), 5s);
    EXPECT_EQ(fakes.publicBroker->secretsSeen, QStringList{" stored as is "});
    EXPECT_EQ(state->publicSnapshot(), fetched);
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), fetched);
    EXPECT_TRUE(state->hasPublicSecret());
    EXPECT_FALSE(state->lastError());
    // One reload of every widget timeline for the one refresh.
    EXPECT_EQ(fakes.widgets->reloads, 1);
    EXPECT_EQ(state->lastHoldingsUpdate(), fetched.updatedAt);
    // Current figures join the value history.
    EXPECT_EQ(fakes.history->recorded, QList<PortfolioSnapshot>{state->publicSnapshot()});
}

TEST_F(AppStateTest, PublicFailuresKeepTheRowsAndRecordTheDescription) {
    const PortfolioSnapshot previous =
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000);
    const PortfolioSnapshot fresh = snapshotOf(BrokerKind::publicBroker, {row("MSFT", 3, 10)}, 30);
    struct Case {
        const char* name;
        bool fetchFails;
        const PortfolioSnapshot& shownRows;
    };
    // A failed fetch keeps the previous rows; a failed save still shows the fresh rows, since
    // their fetch succeeded. In both cases status is error, message is the failure text, updatedAt
    // is the failure time and the tray shows a warning.
    const Case cases[] = {{"fetch fails", true, previous}, {"save fails", false, fresh}};
    for (const Case& c : cases) {
        // Cleared because the second case sets it and the loop reuses the same fakes.
        fakes.store->saveFailure.reset();
        SnapshotStore::save(previous);
        storeSecret("s");
        auto state = readyState();
        if (c.fetchFails) {
            fakes.publicBroker->outcomes.push_back(
                Outcome<PortfolioSnapshot>::error("Public.com rejected the API secret."));
        } else {
            fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(fresh));
            fakes.store->saveFailure = QStringLiteral("Disk full.");
        }
        runTask(state->refreshPublic(), 5s);
        const QString description =
            c.fetchFails ? "Public.com rejected the API secret." : "Disk full.";
        const PortfolioSnapshot& shown = state->publicSnapshot();
        EXPECT_EQ(shown.status, SnapshotStatus::error) << c.name;
        EXPECT_EQ(shown.message, description) << c.name;
        EXPECT_EQ(shown.updatedAt, now) << c.name;
        EXPECT_EQ(shown.positions, c.shownRows.positions) << c.name;
        EXPECT_EQ(shown.totalValue, c.shownRows.totalValue) << c.name;
        EXPECT_EQ(state->lastError(), description) << c.name;
        EXPECT_EQ(state->lastHoldingsUpdate(), now) << c.name;
        EXPECT_TRUE(state->trayShowsWarning()) << c.name;
        // Compared only when the fetch fails: after a failed save the file still holds the
        // previous rows, not the shown ones.
        if (c.fetchFails) {
            EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), shown) << c.name;
        }
        EXPECT_EQ(fakes.widgets->reloads, 1) << c.name;
        fakes.widgets->reloads = 0;
        // A failed fetch leaves the history alone; figures read before a failed save join it.
        EXPECT_EQ(fakes.history->recorded.size(), c.fetchFails ? 0 : 1) << c.name;
        fakes.history->recorded.clear();
    }
}

// The old file stays; the user is told why the new one is not there.
TEST_F(AppStateTest, ASaveThatFailsSaysWhyOnTheHealthLineAndInTheLog) {
    // Captures the holdara.app log category for the rest of the test.
    test::LogCapture log("holdara.app");
    auto state = readyState();
    fakes.store->saveFailure = QStringLiteral("Disk full.");
    // Clearing the secret saves the placeholder, so a failing store surfaces through lastError.
    runTask(state->clearPublicSecret(), 5s);
    EXPECT_EQ(state->lastError(), QStringLiteral("Disk full."));
    const QStringList lines = log.lines();
    // Exactly one log line, so the failure is logged once and not again by each caller.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("A snapshot was not saved:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("Disk full.")) << lines[0].toStdString();
}

TEST_F(AppStateTest, AnEmptyStoredSecretShowsThePlaceholder) {
    // An empty item counts as stored at start-up, but the refresh finds no usable secret: the flag
    // drops, the placeholder replaces the stored rows in memory and on disk, and no fetch is made.
    storeSecret("");
    SnapshotStore::save(snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000));
    auto state = readyState();
    EXPECT_TRUE(state->hasPublicSecret());
    runTask(state->refreshPublic(), 5s);
    EXPECT_FALSE(state->hasPublicSecret());
    EXPECT_EQ(state->publicSnapshot(), PortfolioSnapshot::setup(BrokerKind::publicBroker));
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), state->publicSnapshot());
    EXPECT_TRUE(fakes.publicBroker->secretsSeen.isEmpty());
}

TEST_F(AppStateTest, ClearingTheSecretReplacesTheRowsAtOnce) {
    storeSecret("s");
    // A cached token too, to show that clearing removes every keyring item.
    fakes.secrets->items[Key::publicToken] = "t";
    SnapshotStore::save(snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000));
    auto state = readyState();
    // A draft being typed is left alone by clearing the stored secret.
    state->setPublicSecretDraft("typing");
    runTask(state->clearPublicSecret(), 5s);
    EXPECT_TRUE(fakes.secrets->items.empty());
    EXPECT_FALSE(state->hasPublicSecret());
    EXPECT_EQ(state->publicSnapshot(), PortfolioSnapshot::setup(BrokerKind::publicBroker));
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), state->publicSnapshot());
    EXPECT_EQ(state->publicSecretDraft(), "typing");
    EXPECT_EQ(fakes.widgets->reloads, 1);
}

// MARK: Fidelity

TEST_F(AppStateTest, FidelityRefreshSetsTheSessionFlagFromTheResult) {
    struct Case {
        SnapshotStatus status;
        bool signedIn;
    };
    // ok and empty mean the site answered with a session, so the flag becomes true; needsSignIn
    // makes it false. likelySignedIn starts at the opposite value, so the flag can only come from
    // the fetched status.
    for (const Case c : {Case{SnapshotStatus::ok, true}, Case{SnapshotStatus::needsSignIn, false},
                         Case{SnapshotStatus::empty, true}}) {
        // A placeholder with no figures, so an expired session has no earlier values to keep and
        // its health has no valuesAsOf.
        SnapshotStore::save(PortfolioSnapshot::setup(BrokerKind::fidelity));  // no figures before
        fakes.fidelity->likelySignedIn = !c.signedIn;
        auto state = readyState();
        const PortfolioSnapshot fetched =
            snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000, c.status);
        fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fetched));
        runTask(state->refreshFidelity(), 5s);
        EXPECT_EQ(state->fidelitySignedIn(), c.signedIn);
        // A session believed signed in that the site turns away has expired.
        PortfolioSnapshot expected = fetched;
        if (c.status == SnapshotStatus::needsSignIn) {
            // Here likelySignedIn was true, so a needsSignIn result reads as an expired session
            // and carries the fetch's message as its text.
            expected.health = SnapshotHealth{HealthState::sessionExpired, std::nullopt,
                                             std::nullopt, fetched.message};
        }
        EXPECT_EQ(state->fidelitySnapshot(), expected);
        EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), expected);
        EXPECT_FALSE(state->lastError());
    }
}

TEST_F(AppStateTest, FidelityRefreshCleansWhatItFetched) {
    auto state = readyState();
    // Cleaning applies to fetched results too, not only to what is loaded at start-up.
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::fidelity, {row("Z12345678", 5, 10)}, 50)));
    runTask(state->refreshFidelity(), 5s);
    EXPECT_EQ(state->fidelitySnapshot().status, SnapshotStatus::empty);
    EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), state->fidelitySnapshot());
}

TEST_F(AppStateTest, FidelityFetchFailureKeepsRowsAndTheSessionFlag) {
    const PortfolioSnapshot previous =
        snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000);
    SnapshotStore::save(previous);
    fakes.fidelity->likelySignedIn = true;
    auto state = readyState();
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::error("The request timed out."));
    runTask(state->refreshFidelity(), 5s);
    EXPECT_EQ(state->fidelitySnapshot().status, SnapshotStatus::error);
    EXPECT_EQ(state->fidelitySnapshot().message, "The request timed out.");
    EXPECT_EQ(state->fidelitySnapshot().positions, previous.positions);
    EXPECT_EQ(state->fidelitySnapshot().updatedAt, now);
    // A fetch error says nothing about the session, so the flag stays true.
    EXPECT_TRUE(state->fidelitySignedIn());
    EXPECT_EQ(state->lastError(), "The request timed out.");
    EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), state->fidelitySnapshot());
}

TEST_F(AppStateTest, APublicFailureDoesNotStopFidelity) {
    storeSecret("s");
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::error("Public.com HTTP 500: boom"));
    const PortfolioSnapshot fidelity =
        snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000);
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fidelity));
    auto state = readyState();
    QList<bool> refreshing;
    // Records each isRefreshing change in order, to prove that a cycle raises and lowers it once.
    QObject::connect(state.get(), &AppState::isRefreshingChanged,
                     [&] { refreshing << state->isRefreshing(); });
    runTask(state->refreshAll(), 5s);
    EXPECT_EQ(state->fidelitySnapshot(), fidelity);
    EXPECT_EQ(state->publicSnapshot().status, SnapshotStatus::error);
    EXPECT_EQ(state->lastError(), "Public.com HTTP 500: boom");
    // true then false: one cycle around both brokers, with no flicker between them.
    EXPECT_EQ(refreshing, (QList<bool>{true, false}));
    EXPECT_EQ(fakes.widgets->reloads, 1);  // once for the whole cycle

    // The next cycle starts by clearing the old error.
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("MSFT", 1, 10)}, 10)));
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fidelity));
    // A successful cycle clears lastError and with it the tray warning, which no longer has a
    // reason.
    runTask(state->refreshAll(), 5s);
    EXPECT_FALSE(state->lastError());
    EXPECT_FALSE(state->trayShowsWarning());
}

TEST_F(AppStateTest, SavingTheSessionMarksSignedInThenRefreshes) {
    auto state = readyState();
    // A failure to persist cookies stops the flow before any fetch: error reported, flag false,
    // placeholder unchanged.
    fakes.fidelity->persistFailure = QStringLiteral("Keyring error -25308");
    runTask(state->saveFidelitySession(), 5s);
    EXPECT_EQ(state->lastError(), "Keyring error -25308");
    EXPECT_FALSE(state->fidelitySignedIn());
    EXPECT_EQ(fakes.fidelity->fetchCalls, 0);
    EXPECT_EQ(state->fidelitySnapshot(), PortfolioSnapshot::setup(BrokerKind::fidelity));

    fakes.fidelity->persistFailure.reset();
    const PortfolioSnapshot fetched =
        snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000);
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fetched));
    // Once persisting succeeds, the state marks the session signed in and refreshes the fidelity
    // broker.
    runTask(state->saveFidelitySession(), 5s);
    EXPECT_TRUE(state->fidelitySignedIn());
    EXPECT_EQ(state->fidelitySnapshot(), fetched);
}

TEST_F(AppStateTest, TheSignInWindowSavesTheSessionAndTellsWhenItCloses) {
    fakes.fidelity->likelySignedIn = true;
    auto state = readyState();
    int closings = 0;
    QObject::connect(state.get(), &AppState::fidelitySignInClosed, [&] { ++closings; });
    // The fake keeps the signed-in flag and the two handlers it is given, so the test can play the
    // user's actions.
    runTask(state->openFidelitySignIn(), 5s);
    ASSERT_EQ(fakes.fidelity->signInOpens, 1);
    EXPECT_TRUE(fakes.fidelity->signInShowedSignedIn);
    ASSERT_TRUE(fakes.fidelity->signInSave);

    // The user presses Save: the session is kept and Fidelity refreshed.
    const PortfolioSnapshot fetched =
        snapshotOf(BrokerKind::fidelity, {row("AAPL", 10, 100)}, 1000);
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fetched));
    // Calling the kept onSave handler stands for the user pressing Save: cookies are persisted,
    // then a refresh runs.
    runTask(fakes.fidelity->signInSave(), 5s);
    EXPECT_EQ(fakes.fidelity->persistCalls, 1);
    EXPECT_EQ(state->fidelitySnapshot(), fetched);
    // The onClosed handler becomes the state's fidelitySignInClosed signal, emitted once.
    fakes.fidelity->signInClosed();
    EXPECT_EQ(closings, 1);

    // A window that cannot open says why.
    fakes.fidelity->signInFailure = QStringLiteral("no display");
    // A failure to open is reported through lastError rather than thrown to the caller.
    runTask(state->openFidelitySignIn(), 5s);
    EXPECT_EQ(state->lastError(), "no display");
}

TEST_F(AppStateTest, ClearingAllSecretsLeavesBothPlaceholders) {
    storeSecret("s");
    fakes.secrets->items[Key::publicToken] = "t";
    fakes.fidelity->likelySignedIn = true;
    SnapshotStore::save(snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000));
    SnapshotStore::save(snapshotOf(BrokerKind::fidelity, {row("MSFT", 10, 100)}, 1000));
    auto state = readyState();
    state->setPublicSecretDraft("half typed");
    // A failed refresh first, so the clear is shown to reset lastError too.
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::error("offline"));
    runTask(state->refreshPublic(), 5s);
    ASSERT_TRUE(state->lastError());

    // Removes every keyring item, signs out once, clears draft and error, puts both placeholders
    // in memory and on disk, and clears lastHoldingsUpdate.
    runTask(state->clearAllSecrets(), 5s);
    EXPECT_TRUE(state->publicSecretDraft().isEmpty());
    EXPECT_FALSE(state->lastError());
    EXPECT_TRUE(fakes.secrets->items.empty());
    EXPECT_EQ(fakes.fidelity->signOutCalls, 1);
    EXPECT_FALSE(state->hasPublicSecret());
    EXPECT_FALSE(state->fidelitySignedIn());
    EXPECT_EQ(state->publicSnapshot(), PortfolioSnapshot::setup(BrokerKind::publicBroker));
    EXPECT_EQ(state->fidelitySnapshot(), PortfolioSnapshot::setup(BrokerKind::fidelity));
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), state->publicSnapshot());
    EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), state->fidelitySnapshot());
    EXPECT_FALSE(state->lastHoldingsUpdate());
}

// MARK: interleaving cycles

TEST_F(AppStateTest, ARefreshAskedForWhileOneRunsFollowsItOnce) {
    storeSecret("s");
    auto state = readyState();
    const PortfolioSnapshot first = snapshotOf(BrokerKind::publicBroker, {row("VTI", 3, 200)}, 600);
    const PortfolioSnapshot second =
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100), row("MSFT", 1, 5)}, 1005);
    auto gate = std::make_shared<Gate>();
    // The first fetch waits on the gate, so the later requests arrive while it runs.
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(first, gate));
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(second));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));

    auto timerCycle = state->refreshAll();
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::refreshing);
    // Asked for three times while the first waits: one more runs, after it.
    auto manual = state->refreshPublic();
    auto again = state->refreshPublic();
    test::pumpUntil([&] { return manual.isReady() && again.isReady(); });
    // Still one fetch, held at the gate.
    EXPECT_EQ(fakes.publicBroker->secretsSeen.size(), 1);
    EXPECT_TRUE(state->isRefreshing());

    gate->open();
    test::pumpUntil([&] { return timerCycle.isReady() && !state->isRefreshing(); });
    // Exactly one follow-up fetch ran after the gate opened, and its result is the one kept.
    EXPECT_EQ(fakes.publicBroker->secretsSeen.size(), 2);
    EXPECT_EQ(state->publicSnapshot(), second);
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), second);
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
}

// The trend is read from the value history at start and again after each
// record, and announced when it changed.
TEST_F(AppStateTest, TheTrendFollowsTheValueHistory) {
    storeSecret("s");
    // One earlier record with a total of 90. The start cycle records the fetched 100, and
    // closingTotals then gives {90, 100}.
    fakes.history->recorded = {snapshotOf(BrokerKind::publicBroker, {row("VTI", 1, 90)}, 90)};
    auto state = readyState();
    QList<BrokerKind> announced;
    QObject::connect(state.get(), &AppState::trendChanged,
                     [&announced](BrokerKind broker) { announced.append(broker); });
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("VTI", 1, 100)}, 100)));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    state->start();
    test::pumpUntil([&] { return state->trend(BrokerKind::publicBroker).size() == 2; });
    EXPECT_EQ(state->trend(BrokerKind::publicBroker), (QList<double>{90, 100}));
    // The fidelity placeholder adds nothing to the history, so its trend stays empty and no
    // trendChanged names it.
    EXPECT_TRUE(state->trend(BrokerKind::fidelity).isEmpty());
    EXPECT_TRUE(announced.contains(BrokerKind::publicBroker));
    EXPECT_FALSE(announced.contains(BrokerKind::fidelity));
}

TEST_F(AppStateTest, AFloodOfRefreshesFetchesEachBrokerTwiceAndReloadsTheWidgetsOnce) {
    storeSecret("s");
    auto state = readyState();
    const auto gate = std::make_shared<Gate>();
    const PortfolioSnapshot vti = snapshotOf(BrokerKind::publicBroker, {row("VTI", 3, 200)}, 600);
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(vti, gate));
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(vti));
    const PortfolioSnapshot setup = PortfolioSnapshot::setup(BrokerKind::fidelity);
    // Both first fetches share one gate, so they are released together after all 200 requests are
    // queued.
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(setup, gate));
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(setup));
    const int reloadsBefore = fakes.widgets->reloads;

    std::vector<QCoro::Task<void>> cycles;
    // 200 cycles requested while the first fetches wait; at most one extra fetch per broker may
    // follow.
    for (int i = 0; i < 200; ++i) cycles.push_back(state->refreshAll());
    gate->open();
    test::pumpUntil([&] {
        return std::ranges::all_of(cycles, [](const auto& cycle) { return cycle.isReady(); }) &&
               !state->isRefreshing();
    });
    // One running and one queued per broker; the fakes fail an unexpected call.
    EXPECT_EQ(fakes.publicBroker->secretsSeen.size(), 2);
    EXPECT_EQ(fakes.fidelity->fetchCalls, 2);
    // Reloads are counted from before the flood: all the cycles together reload the widgets once.
    EXPECT_EQ(fakes.widgets->reloads - reloadsBefore, 1);
}

// MARK: the health of the figures

TEST_F(AppStateTest, AFailedRefreshKeepsTheFiguresAndTheTimeTheyWereRead) {
    const PortfolioSnapshot previous =
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000);
    // Failures map to health states: refused connection to offline, 429 and 503 to throttled, 403
    // to secretRejected, anything else to error. 429 takes its retry time from the given 90
    // seconds, so retryAt is now + 90; only offline and throttled set a retryAt.
    const struct {
        const char* name;
        Outcome<PortfolioSnapshot> failure;
        HealthState state;
        bool followsRetryAfter;
    } cases[] = {
        {"refused",
         Outcome<PortfolioSnapshot>::raise(
             NetworkError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"))),
         HealthState::offline, false},
        {"rate-limited", Outcome<PortfolioSnapshot>::raise(PublicClientError::http(429, {}, "90")),
         HealthState::throttled, true},
        {"unavailable", Outcome<PortfolioSnapshot>::raise(PublicClientError::http(503, {})),
         HealthState::throttled, false},
        {"secret refused",
         Outcome<PortfolioSnapshot>::raise(PublicClientError::secretRejected(403)),
         HealthState::secretRejected, false},
        {"anything else", Outcome<PortfolioSnapshot>::error("Odd."), HealthState::error, false},
    };
    for (const auto& c : cases) {
        SnapshotStore::save(previous);
        storeSecret("s");
        auto state = readyState();
        fakes.publicBroker->outcomes.push_back(c.failure);
        // Ten minutes added per case, so the failure time differs from when the kept figures were
        // read.
        now = now.addSecs(600);
        runTask(state->refreshPublic(), 5s);

        const PortfolioSnapshot& shown = state->publicSnapshot();
        ASSERT_TRUE(shown.health) << c.name;
        EXPECT_EQ(shown.health->state, c.state) << c.name;
        // valuesAsOf keeps when the shown figures were read, while updatedAt records the failure.
        EXPECT_EQ(shown.health->valuesAsOf, previous.updatedAt) << c.name;
        EXPECT_EQ(shown.health->text, shown.message) << c.name;
        EXPECT_EQ(shown.positions, previous.positions) << c.name;
        EXPECT_EQ(shown.updatedAt, now) << c.name;  // the file's own field keeps its meaning
        if (c.followsRetryAfter) {
            EXPECT_EQ(shown.health->retryAt, now.addSecs(90)) << c.name;
        }
        const bool backsOff = c.state == HealthState::offline || c.state == HealthState::throttled;
        EXPECT_EQ(shown.health->retryAt.has_value(), backsOff) << c.name;
        EXPECT_EQ(state->health(BrokerKind::publicBroker), *shown.health) << c.name;
        EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), shown) << c.name;
    }
}

TEST_F(AppStateTest, AThrottledBrokerIsLeftAloneUntilItsTimeButAManualRefreshRuns) {
    storeSecret("s");
    auto state = readyState();
    // Rate-limited with 300 seconds, so automatic refreshes of publicBroker wait until five
    // minutes after this moment.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::raise(PublicClientError::http(429, {}, "300")));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    const QDateTime throttledAt = now;
    state->start();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });
    ASSERT_EQ(state->health(BrokerKind::publicBroker).retryAt, throttledAt.addSecs(300));
    const auto tick = fakes.timers.made[0]->action;

    // An hour of ticks would refresh Fidelity; Public waits for its five minutes.
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 1, 1)}, 1)));
    // 299 s is still inside the window: the tick skips publicBroker, and processEvents lets any
    // started fetch run.
    now = throttledAt.addSecs(299);
    tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.publicBroker->secretsSeen.size(), 1);

    // 301 s is past retryAt, so this tick fetches again.
    now = throttledAt.addSecs(301);
    tick();
    test::pumpUntil(
        [&] { return fakes.publicBroker->secretsSeen.size() == 2 && !state->isRefreshing(); });
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
    // The fidelity broker's one-hour interval has not passed, so the same tick leaves it alone.
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);  // its interval has not passed

    // Throttled again: a manual refresh still asks at once.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::raise(PublicClientError::http(429, {}, "300")));
    // A manual refresh ignores retryAt: this one is throttled again, and the next manual one still
    // fetches at once.
    runTask(state->refreshPublic(), 5s);
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 1, 2)}, 2)));
    runTask(state->refreshPublic(), 5s);
    // Four fetches in all: the start cycle, the 301 s tick and two manual refreshes.
    EXPECT_EQ(fakes.publicBroker->secretsSeen.size(), 4);
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
}

TEST_F(AppStateTest, FidelityTellsAnExpiredSessionAndAChangedPageFromOtherStates) {
    const PortfolioSnapshot previous = snapshotOf(BrokerKind::fidelity, {row("QQQ", 2, 400)}, 800);
    const struct {
        const char* name;
        bool signedIn;
        SnapshotStatus fetchedStatus;
        HealthState state;
        bool keepsFigures;
    } cases[] = {
        {"expired", true, SnapshotStatus::needsSignIn, HealthState::sessionExpired, true},
        {"never signed in", false, SnapshotStatus::needsSignIn, HealthState::needsSignIn, false},
        {"page changed", true, SnapshotStatus::empty, HealthState::sourceChanged, true},
    };
    for (const auto& c : cases) {
        SnapshotStore::save(previous);
        fakes.fidelity->likelySignedIn = c.signedIn;
        auto state = readyState();
        PortfolioSnapshot fetched = snapshotOf(BrokerKind::fidelity, {}, 0, c.fetchedStatus);
        // A message, so each health state can carry the fetch's text.
        fetched.message = QStringLiteral("why");
        fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fetched));
        now = now.addSecs(600);
        runTask(state->refreshFidelity(), 5s);

        const PortfolioSnapshot& shown = state->fidelitySnapshot();
        const SnapshotHealth health = state->health(BrokerKind::fidelity);
        EXPECT_EQ(health.state, c.state) << c.name;
        EXPECT_EQ(shown.positions, c.keepsFigures ? previous.positions : QList<Position>())
            << c.name;
        EXPECT_EQ(health.valuesAsOf.has_value(), c.keepsFigures) << c.name;
        if (c.keepsFigures) {
            EXPECT_EQ(*health.valuesAsOf, previous.updatedAt) << c.name;
        }
        EXPECT_EQ(fileSnapshot(BrokerKind::fidelity), shown) << c.name;
        if (c.state != HealthState::sessionExpired) continue;
        // The next refresh is still asked to sign in: the expiry and its figures stay.
        fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(fetched));
        runTask(state->refreshFidelity(), 5s);
        EXPECT_EQ(state->health(BrokerKind::fidelity).state, HealthState::sessionExpired);
        EXPECT_EQ(state->health(BrokerKind::fidelity).valuesAsOf, previous.updatedAt);
        EXPECT_EQ(state->fidelitySnapshot().positions, previous.positions);
    }
}

// However the failures of a lapsed session alternate (a sign-in page, a helper
// that died, the sign-in page again), the last good figures stay with their time.
TEST_F(AppStateTest, ALapsedSessionKeepsItsFiguresThroughEveryKindOfFailure) {
    const PortfolioSnapshot previous = snapshotOf(BrokerKind::fidelity, {row("QQQ", 2, 400)}, 800);
    SnapshotStore::save(previous);
    fakes.fidelity->likelySignedIn = true;
    auto state = readyState();
    PortfolioSnapshot asked = snapshotOf(BrokerKind::fidelity, {}, 0, SnapshotStatus::needsSignIn);
    asked.message = QStringLiteral("why");
    // Sign-in pages and errors of several kinds in turn. Through every round the positions, their
    // valuesAsOf and the file stay those of the last good snapshot.
    const Outcome<PortfolioSnapshot> rounds[] = {
        Outcome<PortfolioSnapshot>::success(asked),
        Outcome<PortfolioSnapshot>::error("The web session helper stopped unexpectedly."),
        Outcome<PortfolioSnapshot>::success(asked),
        Outcome<PortfolioSnapshot>::error("Odd."),
        Outcome<PortfolioSnapshot>::error("Odd again."),
        Outcome<PortfolioSnapshot>::success(asked),
    };
    int round = 0;
    for (const auto& outcome : rounds) {
        SCOPED_TRACE(++round);
        fakes.fidelity->fetches.push_back(outcome);
        // Ten minutes per round, so each failure has its own time while valuesAsOf must not move.
        now = now.addSecs(600);
        runTask(state->refreshFidelity(), 5s);
        EXPECT_EQ(state->fidelitySnapshot().positions, previous.positions);
        EXPECT_EQ(state->health(BrokerKind::fidelity).valuesAsOf, previous.updatedAt);
        EXPECT_EQ(fileSnapshot(BrokerKind::fidelity)->positions, previous.positions);
    }
    EXPECT_EQ(state->health(BrokerKind::fidelity).state, HealthState::sessionExpired);
}

TEST_F(AppStateTest, FiguresGrowStaleOverMarketHoursAndAWakeRefreshesThem) {
    // Read at Friday's close; current over the weekend; stale two hours into Monday.
    now = QDateTime(QDate(2026, 3, 6), QTime(21, 25), Qt::UTC);  // 16:25 in New York
    PortfolioSnapshot closing = snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000);
    // updatedAt is pinned to the current time, so staleness counts from after Friday's close.
    closing.updatedAt = now;
    SnapshotStore::save(closing);
    storeSecret("s");
    auto state = readyState();
    QList<BrokerKind> announced;
    QObject::connect(state.get(), &AppState::healthChanged,
                     [&](BrokerKind broker) { announced << broker; });
    now = QDateTime(QDate(2026, 3, 8), QTime(12, 0), Qt::UTC);  // Sunday
    // health() reads the clock on each call, so moving `now` alone changes the answer. Weekend
    // hours do not count toward staleness.
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
    now = QDateTime(QDate(2026, 3, 9), QTime(15, 31), Qt::UTC);  // Monday 11:31, daylight time
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::stale);

    PortfolioSnapshot fresh = snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 101)}, 1010);
    fresh.updatedAt = now;
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(fresh));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    // A wake refreshes brokers whose figures are stale.
    state->systemWoke();
    test::pumpUntil(
        [&] { return fakes.publicBroker->secretsSeen.size() == 1 && !state->isRefreshing(); });
    EXPECT_EQ(state->health(BrokerKind::publicBroker).state, HealthState::current);
    // healthChanged names publicBroker as its state moves from stale through refreshing to
    // current.
    EXPECT_TRUE(announced.contains(BrokerKind::publicBroker));
    // Fidelity's placeholder has no figures to grow stale: the wake left it alone.
    EXPECT_EQ(fakes.fidelity->fetchCalls, 0);
}

// MARK: updates

TEST_F(AppStateTest, UpdateChecksNeverOverlapAndReportFailures) {
    auto gate = std::make_shared<Gate>();
    // The update check is held at the gate, so a second request can arrive while it runs.
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::available("1.5.0 (60)"), gate));
    auto state = readyState();
    auto first = state->checkForAppUpdate();
    EXPECT_TRUE(state->isUpdating());
    EXPECT_EQ(state->updateStatus(), AppUpdateStatus::checking());
    // Returns at once without calling check, since one is already running.
    runTask(state->checkForAppUpdate(), 5s);  // ignored while the first runs
    EXPECT_EQ(fakes.updates->calls, 1);
    gate->open();
    test::pumpUntil([&] { return first.isReady(); });
    EXPECT_FALSE(state->isUpdating());
    EXPECT_EQ(state->updateStatus(), AppUpdateStatus::available("1.5.0 (60)"));
    EXPECT_EQ(state->updateStatus().message(), "Version 1.5.0 (60) is available.");

    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::error("The operation couldn't be completed."));
    runTask(state->checkForAppUpdate(), 5s);
    // A thrown error becomes a failed status that carries its text.
    EXPECT_EQ(state->updateStatus(),
              AppUpdateStatus::failed("The operation couldn't be completed."));
}

TEST_F(AppStateTest, AnAvailableUpdateAloneRaisesTheWarning) {
    // Both brokers have current figures, so no refresh state raises the warning and only the
    // update status can.
    SnapshotStore::save(snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000));
    SnapshotStore::save(snapshotOf(BrokerKind::fidelity, {row("MSFT", 10, 100)}, 1000));
    auto state = readyState();
    EXPECT_FALSE(state->trayShowsWarning());
    int changes = 0;
    QObject::connect(state.get(), &AppState::trayShowsWarningChanged, [&] { ++changes; });
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::available("2.0 (1)")));
    runTask(state->checkForAppUpdate(), 5s);
    EXPECT_TRUE(state->trayShowsWarning());
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    runTask(state->checkForAppUpdate(), 5s);
    EXPECT_FALSE(state->trayShowsWarning());
    // Two changes: on for the available update, off again when up to date.
    EXPECT_EQ(changes, 2);
}

TEST_F(AppStateTest, TheUpdateTimerRunsAChecks) {
    auto state = readyState();
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    state->start();
    test::pumpUntil([&] { return fakes.updates->calls == 1 && !state->isUpdating(); });
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    // made[1] is the twelve-hour update timer; its action runs one more check.
    fakes.timers.made[1]->action();
    test::pumpUntil([&] { return fakes.updates->calls == 2 && !state->isUpdating(); });
    // Waits for the cycle start() launched, so the test ends with nothing running.
    test::pumpUntil([&] { return !state->isRefreshing(); });
}

// MARK: settings

TEST_F(AppStateTest, IntervalAndFontScaleAreSharedAndReloadTheWidgets) {
    auto state = readyState();
    // The interval is stored in the shared settings as refreshIntervalSeconds, where the widgets
    // read it, and each setter reloads the widgets once.
    state->setRefreshInterval(30);
    EXPECT_EQ(state->refreshInterval(), 30);
    EXPECT_EQ(
        SharedFolder::current().openSharedSettings()->value("refreshIntervalSeconds").toDouble(),
        30);
    // The refresh tick, made at start, reads the interval each time.
    EXPECT_TRUE(fakes.timers.made.empty());
    EXPECT_EQ(fakes.widgets->reloads, 1);

    state->setRefreshInterval(7200);
    EXPECT_EQ(RefreshSettings::seconds(), 7200);

    state->setPanelFontScale(1.4);
    EXPECT_EQ(state->panelFontScale(), 1.4);
    EXPECT_EQ(DisplaySettings::fontScale(), 1.4);
    // Three reloads for three setter calls: two intervals and one font scale.
    EXPECT_EQ(fakes.widgets->reloads, 3);
}

// The switches' requests as the drop-down, the tray menu, the bus and the
// command line send them: each level stored for every program, the widgets
// told once per change, the last hiding level remembered for the toggle.
TEST_F(AppStateTest, PrivacyRequestsAreStoredAndReloadTheWidgets) {
    // all, then off: the current level is off while all is remembered as the last hiding level for
    // toggle.
    PrivacySettings::setMode(PrivacyMode::all);
    PrivacySettings::setMode(PrivacyMode::off);
    auto state = readyState();
    EXPECT_EQ(state->privacyMode(), PrivacyMode::off);
    int announced = 0;
    QObject::connect(state.get(), &AppState::privacyModeChanged, [&announced] { ++announced; });
    const struct {
        const char* request;
        bool understood;
        PrivacyMode mode;
        int reloads;
    } steps[] = {
        {"toggle", true, PrivacyMode::all, 1},  // back to the last level used
        {"toggle", true, PrivacyMode::off, 2},      {"amounts", true, PrivacyMode::amounts, 3},
        {"amounts", true, PrivacyMode::amounts, 3},  // no change, no reload
        {"bogus", false, PrivacyMode::amounts, 3},  {"", false, PrivacyMode::amounts, 3},
        {"off", true, PrivacyMode::off, 4},         {"toggle", true, PrivacyMode::amounts, 5},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(state->requestPrivacy(QString::fromLatin1(step.request)), step.understood)
            << step.request;
        EXPECT_EQ(state->privacyMode(), step.mode) << step.request;
        EXPECT_EQ(PrivacySettings::mode(), step.mode) << step.request;
        EXPECT_EQ(fakes.widgets->reloads, step.reloads) << step.request;
        // The reload carries the level: the widgets follow it before reading a file.
        EXPECT_EQ(fakes.widgets->lastPrivacy, step.mode) << step.request;
    }
    // Five changes announced, one for each reload.
    EXPECT_EQ(announced, 5);
    // A fresh state reads the stored level, so the choice outlives the state.
    EXPECT_EQ(makeState()->privacyMode(), PrivacyMode::amounts);
}

// Switching while a refresh runs changes only how figures are shown: the
// refresh's result is published and stored with its real figures.
TEST_F(AppStateTest, SwitchingPrivacyWhileARefreshRunsLosesNothing) {
    storeSecret("s");
    auto state = readyState();
    const PortfolioSnapshot fetched =
        snapshotOf(BrokerKind::publicBroker, {row("VTI", 3, 200)}, 600);
    auto gate = std::make_shared<Gate>();
    fakes.publicBroker->outcomes.push_back(Outcome<PortfolioSnapshot>::success(fetched, gate));
    auto refresh = state->refreshPublic();
    // Switched while the fetch waits at the gate; the result must still be stored and published
    // with its real figures.
    state->setPrivacyMode(PrivacyMode::all);
    gate->open();
    test::pumpUntil([&] { return refresh.isReady(); });
    EXPECT_EQ(state->publicSnapshot(), fetched);
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), fetched);
    EXPECT_EQ(state->privacyMode(), PrivacyMode::all);
}

TEST_F(AppStateTest, PanelVisibilityIsStoredWithTheCombinedFlag) {
    auto state = makeState();
    const auto stored = [](const char* key) { return openAppSettings()->value(key).toBool(); };
    // Each panel's own key is stored, and showDesktopPanels stays true while either panel is
    // shown.
    state->setPanelVisible(BrokerKind::fidelity, false);
    EXPECT_FALSE(state->showFidelityPanel());
    EXPECT_TRUE(state->showPublicPanel());
    EXPECT_FALSE(stored("showFidelityPanel"));
    EXPECT_TRUE(stored("showDesktopPanels"));
    state->setPanelVisible(BrokerKind::publicBroker, false);
    EXPECT_FALSE(state->showPublicPanel());
    // With both panels hidden the combined flag becomes false.
    EXPECT_FALSE(stored("showDesktopPanels"));

    auto reloaded = makeState();
    EXPECT_FALSE(reloaded->showFidelityPanel());
    EXPECT_FALSE(reloaded->showPublicPanel());
}

TEST_F(AppStateTest, MarketHoursRefreshIsOnUntilTurnedOffAndStaysOff) {
    // Saturday: with market hours a tick refreshes nothing; without, the interval counts.
    now = QDateTime(QDate(2026, 12, 19), QTime(16, 0), Qt::UTC);
    auto state = readyState();
    EXPECT_TRUE(state->refreshOnlyWhileMarketOpen());
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    state->start();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });
    const auto tick = fakes.timers.made[0]->action;
    // Two hours exceeds the one-hour interval, so only the market-hours rule holds this tick back.
    now = now.addSecs(2 * 3600);
    tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);

    state->setRefreshOnlyWhileMarketOpen(false);
    EXPECT_EQ(openAppSettings()->value("refreshOnlyWhileMarketOpen").toBool(), false);
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    // With the setting off, the same time of day is due, and the tick fetches.
    tick();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 2 && !state->isRefreshing(); });
    // The setting is stored in the app settings, so a fresh state reads it as off.
    EXPECT_FALSE(makeState()->refreshOnlyWhileMarketOpen());
}

TEST_F(AppStateTest, LoginItemStartsOnAtFirstLaunchAndShowsARefusal) {
    // At first construction the state registers the login item, so launching at login starts on.
    auto state = makeState();
    EXPECT_EQ(fakes.loginItem->registerCalls, 1);
    EXPECT_TRUE(state->launchAtLogin());

    state->setLaunchAtLogin(false);
    EXPECT_FALSE(state->launchAtLogin());
    fakes.loginItem->refuse = true;
    // A refused registration leaves the setting off, reports through lastError and stores false.
    state->setLaunchAtLogin(true);
    EXPECT_FALSE(state->launchAtLogin());
    EXPECT_TRUE(state->lastError());
    EXPECT_FALSE(openAppSettings()->value("launchAtLogin").toBool());
}

TEST_F(AppStateTest, HeadlessStatesOnlyReadTheLoginItem) {
    // With manageLoginItem off, the state only reads the item's status: nothing is registered, no
    // setting is written, and the fake's notRegistered reads as false.
    AppState state(fakes.services(), AppState::Options{.manageLoginItem = false});
    EXPECT_EQ(fakes.loginItem->registerCalls, 0);
    EXPECT_FALSE(openAppSettings()->contains("launchAtLogin"));
    EXPECT_FALSE(state.launchAtLogin());
}

// MARK: the Public flow against the simulated broker and the real keyring

// The file keeps whole seconds; the live snapshot may hold milliseconds.
PortfolioSnapshot wholeSeconds(PortfolioSnapshot snapshot) {
    // Round-trips through seconds since the epoch in UTC, dropping milliseconds, so a live
    // snapshot can be compared with one read from the file.
    snapshot.updatedAt =
        QDateTime::fromSecsSinceEpoch(snapshot.updatedAt.toSecsSinceEpoch(), Qt::UTC);
    return snapshot;
}

class AppStatePublicKeyringTest : public ::testing::Test {
protected:
    // The real keyring is shared between runs, so the Public items are removed before and after
    // each test.
    void SetUp() override { clearKeyring(); }
    void TearDown() override {
        clearKeyring();
        Clock::setSource({});
    }
    static void clearKeyring() {
        KeyringSync::remove(Key::publicSecret);
        KeyringSync::remove(Key::publicToken);
    }

    // The secret store, the publicBroker client and the snapshot persistence are swapped for real
    // ones, the client pointed at the simulator's URL; every other service stays a fake.
    std::unique_ptr<AppState> stateAgainst(const test::SimProcess& sim) {
        AppServices services = fakes.services();
        services.secrets = std::make_shared<KeyringSecretStore>();
        services.publicBroker = std::make_shared<PublicApiBroker>(services.secrets, sim.baseUrl());
        services.snapshots = std::make_shared<GroupSnapshotPersistence>();
        auto state = std::make_unique<AppState>(std::move(services));
        runTask(state->waitForStoredFlags(), 10s);
        return state;
    }

    test::TempConfigHome settingsDir;
    test::TempGroup group;
    Fakes fakes;
};

TEST_F(AppStatePublicKeyringTest, SavingTheDemoSecretFetchesAndStoresTheHoldings) {
    test::SimProcess sim;
    auto state = stateAgainst(sim);
    EXPECT_FALSE(state->hasPublicSecret());
    // A cached token from an earlier secret must not be used for the new one.
    KeyringSync::setData(R"({"accessToken":"stale","expiresAt":2000000000})", Key::publicToken);

    state->setPublicSecretDraft(" \"demo-secret\"\n");
    runTask(state->savePublicSecretAndRefresh(), 30s);

    // The cleaned draft is what the keyring holds.
    EXPECT_EQ(KeyringSync::getData(Key::publicSecret), QByteArray("demo-secret"));
    const auto token = KeyringSync::getData(Key::publicToken);
    ASSERT_TRUE(token);
    // The saved secret discarded the old token, and the fetch stored a new one.
    EXPECT_FALSE(token->contains("stale"));
    EXPECT_TRUE(state->hasPublicSecret());
    EXPECT_TRUE(state->publicSecretDraft().isEmpty());
    EXPECT_FALSE(state->lastError());
    const PortfolioSnapshot& shown = state->publicSnapshot();
    EXPECT_EQ(shown.status, SnapshotStatus::ok);
    EXPECT_FALSE(shown.positions.isEmpty());
    EXPECT_GT(shown.totalValue, 0);
    EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), wholeSeconds(shown));

    // A second application run finds the secret and the holdings.
    auto next = stateAgainst(sim);
    EXPECT_TRUE(next->hasPublicSecret());
    EXPECT_EQ(next->publicSnapshot(), wholeSeconds(shown));
}

TEST_F(AppStatePublicKeyringTest, BrokerFailuresShowTheirDescriptionOverThePreviousRows) {
    struct Case {
        const char* scenario;
        QString messageStart;
        SnapshotStatus status;
    };
    // Each scenario is passed to the simulator. Errors keep the previous rows and set lastError to
    // the shown message, while the empty scenario replaces the rows with an empty status and sets
    // no error.
    const Case cases[] = {
        {"public-secret-rejected", "Public.com rejected the API secret.", SnapshotStatus::error},
        {"public-server-error", "Public.com HTTP 500: ", SnapshotStatus::error},
        {"public-no-accounts", "No Public.com accounts on this API key.", SnapshotStatus::error},
        {"public-empty", "No Public positions yet", SnapshotStatus::empty},
    };
    const PortfolioSnapshot previous =
        snapshotOf(BrokerKind::publicBroker, {row("AAPL", 10, 100)}, 1000);
    for (const Case& c : cases) {
        SnapshotStore::save(previous);
        KeyringSync::setData("demo-secret", Key::publicSecret);
        // Removing the token makes each case authenticate afresh against its own simulator.
        KeyringSync::remove(Key::publicToken);
        test::SimProcess sim({QString::fromLatin1(c.scenario)});
        auto state = stateAgainst(sim);
        runTask(state->refreshPublic(), 30s);

        const PortfolioSnapshot& shown = state->publicSnapshot();
        EXPECT_EQ(shown.status, c.status) << c.scenario;
        EXPECT_TRUE(shown.message.value_or(QString()).startsWith(c.messageStart)) << c.scenario;
        EXPECT_EQ(fileSnapshot(BrokerKind::publicBroker), wholeSeconds(shown)) << c.scenario;
        if (c.status == SnapshotStatus::error) {
            EXPECT_EQ(shown.positions, previous.positions) << c.scenario;
            EXPECT_EQ(state->lastError(), shown.message) << c.scenario;
        } else {
            EXPECT_FALSE(state->lastError()) << c.scenario;
        }
    }
}

// The simulator counts the account requests: none reaches the rate-limited
// broker before the time it named, and a refresh asked for still goes out.
TEST_F(AppStatePublicKeyringTest, NoAutomaticRequestReachesAThrottledBrokerBeforeItsTime) {
    // Ten in the morning in New York, inside market hours, so the tick's market-hours rule does
    // not skip the refresh.
    QDateTime now(QDate(2026, 12, 17), QTime(15, 0), Qt::UTC);  // 10:00 in New York
    Clock::setSource([&now] { return now; });
    KeyringSync::setData("demo-secret", Key::publicSecret);
    test::SimProcess sim({QStringLiteral("public-rate-limited")});
    auto state = stateAgainst(sim);
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(PortfolioSnapshot::setup(BrokerKind::fidelity)));
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    // Asks the simulator for the number of account requests it has served.
    const auto accountRequests = [&] {
        return test::simStats(sim.baseUrl(), QStringLiteral("public"))
            .value(QStringLiteral("accountRequests"))
            .toInt();
    };

    state->start();
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); },
                    30000);
    // The start cycle made one request and was rate-limited, with a retry time 120 s later.
    ASSERT_EQ(accountRequests(), 1);
    const SnapshotHealth throttled = state->health(BrokerKind::publicBroker);
    EXPECT_EQ(throttled.state, HealthState::throttled);
    EXPECT_EQ(throttled.retryAt, now.addSecs(120));

    const auto tick = fakes.timers.made[0]->action;
    for (int seconds : {60, 119}) {
        // Ticks at 60 s and 119 s after the throttle, both before retryAt, must send nothing.
        now = throttled.retryAt->addSecs(seconds - 120);
        tick();
        QCoreApplication::processEvents();
        EXPECT_FALSE(state->isRefreshing()) << seconds;
    }
    EXPECT_EQ(accountRequests(), 1);

    // One second past retryAt: this tick sends the second request.
    now = throttled.retryAt->addSecs(1);
    tick();
    test::pumpUntil([&] { return accountRequests() == 2 && !state->isRefreshing(); }, 30000);
    // The manual refresh goes out at once, making the third request.
    runTask(state->refreshPublic(), 30s);
    EXPECT_EQ(accountRequests(), 3);
}

}  // namespace
}  // namespace holdara
