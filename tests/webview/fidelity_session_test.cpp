// The whole Fidelity session against the simulated site, with the real helper
// and the real keyring: sign in, save, restart, refresh, sign out.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "quotes/market_quotes.h"
#include "store/keyring_store.h"
#include "support/sim_stats.h"
#include "support/temp_env.h"
#include "web/cookie_record.h"
#include "web/fidelity_engine.h"
#include "webview/web_session_fixture.h"

namespace holdara {
namespace {

using namespace test;

class FidelitySessionTest : public ::testing::Test {
protected:
    // Clears the stored cookies so that no test starts from an earlier sign-in. TearDown runs the
    // same step, so no test leaves one behind.
    void SetUp() override { runTask(KeyringStore::remove(KeyringStore::Key::fidelityCookies)); }
    void TearDown() override { SetUp(); }

    // The engine owns the view. helper keeps a raw pointer to it, which stays valid only while the
    // returned engine lives.
    std::unique_ptr<FidelityEngine> makeEngine(const WebViewConfiguration& configuration) {
        FidelityEngine::Options options;
        options.positionsURL = FidelityWeb::positionsURL(sim.baseUrl());
        options.timing.afterLoad = 3s;  // the simulated page settles well within it
        const QUrl chart = sim.baseUrl();
        // Quotes for day changes are asked of the simulator's own address, captured by value into
        // the lambda.
        options.fillDayChanges = [chart](QList<Position> positions) {
            MarketQuotes::Hosts hosts;
            hosts.bases = {chart};
            return MarketQuotes::fillDayChanges(std::move(positions), hosts);
        };
        auto view = std::make_unique<HelperWebView>(configuration, helperOptions());
        helper = view.get();
        return std::make_unique<FidelityEngine>(std::move(view), std::move(options));
    }

    TempGroup group;
    // sim is the running simulated site used by tests that build engines through makeEngine or
    // engineOn.
    SimProcess sim;
    HelperWebView* helper = nullptr;
};

TEST_F(FidelitySessionTest, SignInSaveRestartRefreshSignOut) {
    const WebViewConfiguration first = freshConfiguration();
    auto engine = makeEngine(first);
    // A fresh configuration starts with no stored session, so the engine must not count itself
    // signed in.
    EXPECT_FALSE(runTask(engine->isLikelySignedIn()));

    // The sign-in window shows the site; the user signs in on its own form.
    bool saved = false;
    // The callback stores the cookies and then sets saved, which the wait below polls for after
    // the save signal.
    runTask(engine->openSignInWindow(false,
                                     [&]() -> QCoro::Task<void> {
                                         co_await engine->persistCookies();
                                         saved = true;
                                     }),
            60s);
    // While signing in, the view sits in the sign-in placement; once the save is done it returns
    // to host.
    EXPECT_EQ(runTask(helper->placement()), WebViewPlacement::signIn);
    ASSERT_TRUE(
        runTask(waitUntil(*helper, QStringLiteral("document.getElementById('login')")), 30s));
    // Fills in and submits the site's login form from script, as a user typing would.
    runTask(
        helper->evaluate(QStringLiteral("document.getElementById('username').value = 'sim-user';"
                                        "document.getElementById('password').value = 'sim-pass';"
                                        "document.getElementById('login').submit(); true")));
    // The site writes this status once the positions have loaded after login.
    ASSERT_TRUE(runTask(
        waitUntil(*helper,
                  QStringLiteral(
                      "document.getElementById('status') &&"
                      " document.getElementById('status').textContent === 'Positions loaded'")),
        30s));

    // Save, as the window's button does: the cookies land in the keyring and the window closes.
    Q_EMIT helper->signInSaveRequested();
    // Polls in 100 ms sleeps for up to 20 seconds, letting the event loop run the save.
    const auto saveDeadline = std::chrono::steady_clock::now() + 20s;
    while (!saved && std::chrono::steady_clock::now() < saveDeadline)
        runTask(QCoro::sleepFor(100ms));
    ASSERT_TRUE(saved);
    // A further half second lets the window close before its placement is checked.
    runTask(QCoro::sleepFor(500ms));
    EXPECT_EQ(runTask(helper->placement()), WebViewPlacement::host);
    EXPECT_TRUE(runTask(engine->isLikelySignedIn()));
    const auto item = runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies));
    ASSERT_TRUE(item.has_value());
    const auto records = decodeCookieRecords(*item);
    ASSERT_TRUE(records.has_value());
    // Records are keyed by cookie name; each record's properties are string pairs, with flags
    // stored as TRUE or FALSE.
    QMap<QString, QMap<QString, QString>> byName;
    for (const CookieRecord& record : *records) {
        byName.insert(record.properties.value("Name"), record.properties);
    }
    ASSERT_TRUE(byName.contains("FC_SESSION"));
    EXPECT_EQ(byName["FC_SESSION"].value("HttpOnly"), QStringLiteral("TRUE"));
    EXPECT_EQ(byName["FC_SESSION"].value("Secure"), QStringLiteral("FALSE"));
    ASSERT_TRUE(byName.contains("FC_PREFS"));
    // FC_PREFS carries an expiry, so the cookie's lifetime survives the round trip through the
    // keyring.
    EXPECT_TRUE(byName["FC_PREFS"].contains("Expires"));
    // The first configuration's data store lives in its own folder under the generic data
    // location.
    EXPECT_TRUE(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/holdara/web/") + first.dataStoreIdentifier)
                    .exists());

    // A new helper with an empty data store of its own: the session comes from the keyring alone.
    engine.reset();
    engine = makeEngine(freshConfiguration());
    // With the data store empty, only the keyring's cookies can make this fetch come back ok.
    const PortfolioSnapshot snapshot = runTask(engine->fetchPositions(), 90s);
    ASSERT_EQ(snapshot.status, SnapshotStatus::ok)
        << snapshot.message.value_or(QString()).toStdString();
    QSet<QString> symbols;
    for (const Position& position : snapshot.positions) {
        symbols.insert(position.symbol);
        // Every position under each account must carry that account's name.
        if (position.accountId == QStringLiteral("X12345678")) {
            EXPECT_EQ(position.accountName, QStringLiteral("Individual Brokerage"))
                << position.symbol.toStdString();
        }
        if (position.accountId == QStringLiteral("529000111")) {
            EXPECT_EQ(position.accountName, QStringLiteral("College Savings"));
        }
    }
    for (const char* expected : {"AAPL", "VTI", "FZROX", "FXAIX", "MSFT"}) {
        EXPECT_TRUE(symbols.contains(QLatin1String(expected))) << expected;
    }
    ASSERT_TRUE(snapshot.accountMoves.has_value());
    // Day moves are kept per account and are 5.0 for each account here; the external account gets
    // none.
    QMap<QString, double> moves;
    for (const AccountDayMove& move : *snapshot.accountMoves)
        moves.insert(move.accountId, move.dayChangeValue);
    EXPECT_EQ(moves.value("X12345678"), 5.0);
    EXPECT_EQ(moves.value("529000111"), 5.0);
    EXPECT_FALSE(moves.contains("EXT000999"));

    // Signing out forgets the session everywhere.
    runTask(engine->signOut(), 30s);
    // After sign-out the keyring entry is gone and a fetch asks for sign-in again.
    EXPECT_FALSE(runTask(engine->isLikelySignedIn()));
    EXPECT_FALSE(runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies)).has_value());
    EXPECT_EQ(runTask(engine->fetchPositions(), 90s).status, SnapshotStatus::needsSignIn);
}

TEST_F(FidelitySessionTest, SiteAnswersDecideTheSnapshot) {
    const struct {
        const char* scenario;
        SnapshotStatus status;
    } cases[] = {
        {"fidelity-empty", SnapshotStatus::empty},
        {"fidelity-html-answers", SnapshotStatus::empty},
        {"fidelity-session-expired", SnapshotStatus::needsSignIn},
    };
    // Each scenario runs its own site process on its own port, with the keyring cleared and a
    // fresh view.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Cookies do not tell ports apart: an earlier site's session must not be restored here.
        runTask(KeyringStore::remove(KeyringStore::Key::fidelityCookies));
        SimProcess site({QLatin1String(c.scenario)});
        FidelityEngine::Options options;
        options.positionsURL = FidelityWeb::positionsURL(site.baseUrl());
        options.timing.afterLoad = 2s;
        // These scenarios end empty or signed out, so filling in day changes must not be reached.
        options.fillDayChanges = [](QList<Position> positions) -> QCoro::Task<QList<Position>> {
            ADD_FAILURE() << "only an ok snapshot gets its day changes";
            QList<Position> copy = positions;
            co_return copy;
        };
        auto view = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
        HelperWebView* shown = view.get();
        FidelityEngine engine(std::move(view), std::move(options));
        // In the expired-session scenario the sign-in itself may fail, which is accepted; the
        // fetch below decides the status.
        ASSERT_TRUE(runTask(signInOnSite(*shown, site.baseUrl()), 60s) ||
                    QLatin1String(c.scenario) == QLatin1String("fidelity-session-expired"));
        const PortfolioSnapshot snapshot = runTask(engine.fetchPositions(), 90s);
        EXPECT_EQ(snapshot.status, c.status) << snapshot.message.value_or(QString()).toStdString();
    }
}

// Every holding of the simulated account, the one only GetPositions holds (MSFT) included.
QStringList holdingsOf(const PortfolioSnapshot& snapshot) {
    // Each holding becomes "symbol account quantity". A position with no account leaves an empty
    // middle, hence the double space in "FXAIX  12". Sorting makes the comparison independent of
    // the order on the page.
    QStringList held;
    for (const Position& p : snapshot.positions) {
        held.append(QStringLiteral("%1 %2 %3")
                        .arg(p.symbol, p.accountId.value_or(QString()))
                        .arg(p.quantity));
    }
    held.sort();
    return held;
}

// Five holdings across two accounts, plus one holding with no account.
const QStringList completeHoldings{"AAPL X12345678 10", "FXAIX  12", "FZROX 529000111 100",
                                   "MSFT X12345678 4", "VTI X12345678 20"};

// shown is set to the view before the engine takes ownership, so callers can drive the page the
// engine uses.
std::unique_ptr<FidelityEngine> engineOn(const QUrl& site, HelperWebView*& shown) {
    FidelityEngine::Options options;
    options.positionsURL = FidelityWeb::positionsURL(site);
    // Day-change filling passes positions through unchanged, so each snapshot holds only what the
    // page gave.
    options.fillDayChanges = [](QList<Position> positions) -> QCoro::Task<QList<Position>> {
        QList<Position> copy = positions;
        co_return copy;
    };
    auto view = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
    shown = view.get();
    return std::make_unique<FidelityEngine>(std::move(view), std::move(options));
}

// However the page spaces its answers, within the longest wait the refresh
// reads all of them, and the extraction's own requests too; twenty fresh
// loads in a row give twenty identical snapshots, also where GetPositions is
// slow to answer.
TEST_F(FidelitySessionTest, EveryRefreshReadsThePageWhole) {
    const struct {
        const char* scenario;
        int refreshes;
    } cases[] = {{"", 20},
                 {"fidelity-spread-answers", 1},
                 {"fidelity-late-answer", 1},
                 {"fidelity-split-holdings", 1},
                 {"fidelity-late-positions", 20}};
    // An empty scenario name starts the default site. The default site and the late-positions
    // scenario are refreshed twenty times, the others once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        runTask(KeyringStore::remove(KeyringStore::Key::fidelityCookies));
        SimProcess site(*c.scenario ? QStringList{QLatin1String(c.scenario)} : QStringList{});
        HelperWebView* shown = nullptr;
        auto engine = engineOn(site.baseUrl(), shown);
        ASSERT_TRUE(runTask(signInOnSite(*shown, site.baseUrl()), 60s));
        for (int refresh = 1; refresh <= c.refreshes; ++refresh) {
            SCOPED_TRACE(refresh);
            // Off the page the sign-in (or the last refresh) left open: each loads it afresh.
            runTask(shown->load(QUrl(QStringLiteral("about:blank")), 10s,
                                CachePolicy::protocolDefault));
            // Every run must yield the same five holdings and a total value of 12525.
            const PortfolioSnapshot snapshot = runTask(engine->fetchPositions(), 90s);
            ASSERT_EQ(snapshot.status, SnapshotStatus::ok);
            ASSERT_EQ(holdingsOf(snapshot), completeHoldings);
            ASSERT_EQ(snapshot.totalValue, 12525.0);
        }
    }
}

// The page a refresh leaves open is never read again as a later refresh's
// figures: with a live session each refresh shows the site's current prices
// under the same accounts; once the site ends the session, every refresh on
// that same held page says so and leaves the stored sign-in alone.
TEST_F(FidelitySessionTest, AHeldPageIsReadAnewOnEveryRefresh) {
    HelperWebView* shown = nullptr;
    // This test reuses the fixture's sim and stores the sign-in first, so that the lapse below can
    // be checked against it.
    auto engine = engineOn(sim.baseUrl(), shown);
    ASSERT_TRUE(runTask(signInOnSite(*shown, sim.baseUrl()), 60s));
    runTask(engine->persistCookies());
    const auto signedIn = runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies));
    ASSERT_TRUE(signedIn.has_value());

    // Refresh n sets AAPL's last price to 190+n before fetching, 191 on the first, so a snapshot
    // read from the previous page would show a stale price.
    for (int refresh = 1; refresh <= 40; ++refresh) {
        SCOPED_TRACE(refresh);
        const double price = 190.0 + refresh;
        simControl(sim.baseUrl(),
                   QStringLiteral("/sim/fidelity/price?symbol=AAPL&last=%1").arg(price));
        const PortfolioSnapshot snapshot = runTask(engine->fetchPositions(), 90s);
        ASSERT_EQ(snapshot.status, SnapshotStatus::ok);
        ASSERT_EQ(holdingsOf(snapshot), completeHoldings);
        for (const Position& p : snapshot.positions) {
            if (p.symbol == QLatin1String("AAPL")) {
                EXPECT_EQ(p.lastPrice, price);
            }
            if (p.accountId == QLatin1String("X12345678")) {
                EXPECT_EQ(p.accountName, QStringLiteral("Individual Brokerage"))
                    << p.symbol.toStdString();
            }
            if (p.accountId == QLatin1String("529000111")) {
                EXPECT_EQ(p.accountName, QStringLiteral("College Savings"))
                    << p.symbol.toStdString();
            }
        }
    }

    // The site now ends every session while the held page is still open, so each refresh must
    // notice the lapse rather than reuse the page.
    simControl(sim.baseUrl(), QStringLiteral("/sim/fidelity/lapse-sessions"));
    const auto before = runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies));
    for (int refresh = 1; refresh <= 20; ++refresh) {
        SCOPED_TRACE(refresh);
        const PortfolioSnapshot snapshot = runTask(engine->fetchPositions(), 90s);
        ASSERT_EQ(snapshot.status, SnapshotStatus::needsSignIn);
        EXPECT_TRUE(snapshot.positions.isEmpty());
    }
    // A lapsed session reports needs-sign-in but leaves the stored cookies exactly as they were.
    EXPECT_EQ(runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies)), before);
}

// The helper killed at any moment of a refresh (the system's out-of-memory
// killer, a crash): the stored sign-in survives, and the next refresh, in a
// new helper, reads the account.
TEST_F(FidelitySessionTest, AHelperKilledMidRefreshNeverCostsTheSignIn) {
    HelperWebView* shown = nullptr;
    auto engine = engineOn(sim.baseUrl(), shown);
    ASSERT_TRUE(runTask(signInOnSite(*shown, sim.baseUrl()), 60s));
    runTask(engine->persistCookies());
    // Delays running from immediately to two seconds spread the kill across the stages of a
    // refresh.
    for (int delayMs : {0, 30, 85, 150, 250, 400, 600, 900, 1300, 2000}) {
        SCOPED_TRACE(delayMs);
        bool ended = false;
        // Exceptions from a killed helper are swallowed; only the refresh's ending matters here.
        auto refresh = [&]() -> QCoro::Task<void> {
            try {
                co_await engine->fetchPositions();
            } catch (...) {
            }
            ended = true;
        };
        bool fired = false;
        qint64 killed = 0;
        // running holds the started task for the rest of the iteration.
        auto running = refresh();
        // Kills the helper's process only if one is running, and notes its id so that settled can
        // wait for a new process.
        QTimer::singleShot(std::chrono::milliseconds(delayMs), [&] {
            if (shown->isRunning()) {
                killed = shown->processId();
                ::kill(pid_t(killed), SIGKILL);
            }
            fired = true;
        });
        // A kill after the refresh ended is seen before the next one starts.
        const auto settled = [&] {
            // Settled once the refresh has ended, the timer has fired, and any killed process is
            // no longer the helper's current one.
            return ended && fired && (!killed || shown->processId() != killed);
        };
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Polls every 50 ms, for up to 60 seconds.
        while (!settled() && std::chrono::steady_clock::now() < deadline)
            runTask(QCoro::sleepFor(50ms));
        ASSERT_TRUE(settled());

        const auto item = runTask(KeyringStore::getData(KeyringStore::Key::fidelityCookies));
        ASSERT_TRUE(item.has_value());
        const auto records = decodeCookieRecords(*item);
        ASSERT_TRUE(records.has_value());
        QStringList names;
        // The session cookie must still be stored after the kill.
        for (const CookieRecord& record : *records) names << record.properties.value("Name");
        EXPECT_TRUE(names.contains(QStringLiteral("FC_SESSION"))) << names.join(u' ').toStdString();

        // The next refresh runs in a new helper and must read the full account.
        const PortfolioSnapshot next = runTask(engine->fetchPositions(), 90s);
        ASSERT_EQ(next.status, SnapshotStatus::ok);
        EXPECT_EQ(holdingsOf(next), completeHoldings);
    }
}

// holdara-sim --fidelity-answers: the page loads every file of the folder, and
// what they hold reaches the snapshot beside the site's own holdings.
TEST_F(FidelitySessionTest, TheSimulatorsExtraAnswersReachTheSnapshot) {
    QTemporaryDir folder;
    // Each file holds one extra position of quantity 3 at price 10 under account X12345678, in the
    // shape of the site's positions answer.
    for (const char* symbol : {"EXTRAONE", "EXTRATWO"}) {
        QFile file(folder.filePath(QLatin1String(symbol) + QStringLiteral(".json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(R"({"portfolioDetail":{"accountDetails":[{"acctNum":"X12345678",)") +
                   R"("positionDetails":[{"symbol":")" + symbol +
                   R"(","quantity":3,"lastPrice":10,"marketVal":30,"todaysGainLoss":1,)" +
                   R"("todaysGainLossPct":0.5,"securityDescription":"Extra"}]}]}})");
    }
    // The folder is passed to the simulator on its command line, and no scenario is chosen.
    SimProcess site({}, {QStringLiteral("--fidelity-answers"), folder.path()});
    FidelityEngine::Options options;
    options.positionsURL = FidelityWeb::positionsURL(site.baseUrl());
    options.timing.afterLoad = 3s;
    options.fillDayChanges = [](QList<Position> positions) -> QCoro::Task<QList<Position>> {
        QList<Position> copy = positions;
        co_return copy;
    };
    auto view = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
    HelperWebView* shown = view.get();
    FidelityEngine engine(std::move(view), std::move(options));
    ASSERT_TRUE(runTask(signInOnSite(*shown, site.baseUrl()), 60s));

    const PortfolioSnapshot snapshot = runTask(engine.fetchPositions(), 90s);
    ASSERT_EQ(snapshot.status, SnapshotStatus::ok);
    QStringList symbols;
    for (const Position& p : snapshot.positions) symbols.append(p.symbol);
    // Both extras must appear beside the site's own AAPL holding.
    for (const char* symbol : {"EXTRAONE", "EXTRATWO", "AAPL"}) {
        EXPECT_TRUE(symbols.contains(QLatin1String(symbol))) << symbol;
    }
}

}  // namespace
}  // namespace holdara
