/*
 * Tests the broker engine's refresh, cookie persistence, sign-out and sign-in window through the
 * scripted view. The vault is three lambdas backed by the fixture's stored bytes, and the
 * day-change filler counts its calls and renames positions. A refresh is checked by the exact
 * order of view calls: restore cookies, mark the open document, load the positions page ignoring
 * the cache, wait on the page signals, run the extraction, read the page, then save cookies.
 * Further cases cover when a second pass runs, when a page counts as not loaded anew or as signed
 * out, and which failures end a refresh and which are only logged without their contents.
 */
#include "web/fidelity_engine.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "core/web/fake_web_view.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_env.h"
#include "support/web_errors.h"
#include "web/cookie_record.h"

namespace holdara {
namespace {

using namespace std::chrono_literals;
using test::FakeWebView;
using test::runTask;

// The positions URL the engine is given. loadPositions is the call-log text for loading it with a
// 45000 ms timeout and the cache ignored.
const QUrl positions(QStringLiteral("https://broker.test/ftgw/digital/portfolio/positions"));
const QString loadPositions = QStringLiteral("load /ftgw/digital/portfolio/positions 45000 reload");

// Builds the JSON a page read answers with: href, title, hasPassword and, when withRows is set,
// one captured entry whose text is a compact positionDetail list holding one row.
QByteArray capturedPage(const QString& href, bool withRows, bool hasPassword = false) {
    QJsonArray captured;
    if (withRows) {
        const QJsonObject row{{"symbol", "AAPL"},
                              {"quantity", 10},
                              {"lastPrice", 150},
                              {"marketVal", 1500},
                              {"securityDescription", "AAPL"},
                              {"todaysGainLoss", 12.5},
                              {"todaysGainLossPct", 0.84}};
        const QJsonObject detail{{"positionDetail", QJsonArray{row}}};
        // The row list travels as a string of JSON inside the captured entry, not as a nested
        // object.
        captured.append(QJsonObject{
            {"url", "dom:positions"},
            {"text", QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact))}});
    }
    return QJsonDocument(QJsonObject{{"href", href},
                                     {"title", "Positions"},
                                     {"hasPassword", hasPassword},
                                     {"captured", captured},
                                     {"text", ""}})
        .toJson(QJsonDocument::Compact);
}

// A signed-in positions page with one row, and a sign-in page with a password field and no rows.
const QByteArray okPage = capturedPage(positions.toString(), true);
const QByteArray signInPage =
    capturedPage(QStringLiteral("https://broker.test/prgw/digital/login/full-page"), false, true);

class FidelityEngineTest : public ::testing::Test {
protected:
    // The engine owns the fake once it is constructed; view keeps a raw pointer for scripting it,
    // valid while engine lives.
    FidelityEngineTest() {
        auto fake = std::make_unique<FakeWebView>();
        view = fake.get();
        FidelityEngine::Options options;
        options.positionsURL = positions;
        // Short waits keep the tests fast: 10 ms after each load and 1 ms between sign-in polls.
        options.timing.afterLoad = 10ms;
        options.timing.signInPoll = 1ms;
        options.vault.get = [this]() -> QCoro::Task<std::optional<QByteArray>> {
            std::optional<QByteArray> copy = stored;  // never moved out of the fixture
            co_return copy;
        };
        options.vault.set = [this](QByteArray bytes) -> QCoro::Task<void> {
            // failWrites makes every vault write throw and leaves stored as it was.
            if (failWrites) throw Error(QStringLiteral("keyring unavailable"));
            stored = std::move(bytes);
            co_return;
        };
        options.vault.remove = [this]() -> QCoro::Task<void> {
            stored.reset();
            co_return;
        };
        // Counts its calls and renames every position, so a test can see both whether the filler
        // ran and which positions it ran on.
        options.fillDayChanges = [this](QList<Position> list) -> QCoro::Task<QList<Position>> {
            ++fills;
            for (Position& p : list) p.name = QStringLiteral("filled");
            co_return list;
        };
        engine = std::make_unique<FidelityEngine>(std::move(fake), std::move(options));
    }

    test::TempGroup group;  // the parser may leave its diagnostic dump here
    FakeWebView* view = nullptr;
    std::unique_ptr<FidelityEngine> engine;
    std::optional<QByteArray> stored;
    bool failWrites = false;
    int fills = 0;
};

// The expected order: the stored cookie restored with setCookie, the open document marked, the
// page reloaded, the scrape run with a 5000 ms bound, the page read, and the view's cookies saved.
// The single row comes back filled.
TEST_F(FidelityEngineTest, RefreshRestoresHooksLoadsExtractsSavesAndReads) {
    stored = encodeCookieRecords({CookieRecord{{{"Name", "s"}, {"Domain", "broker.test"}}}});
    view->pages = {okPage};

    const PortfolioSnapshot snapshot = runTask(engine->fetchPositions());

    EXPECT_EQ(snapshot.status, SnapshotStatus::ok);
    ASSERT_EQ(snapshot.positions.size(), 1);
    EXPECT_EQ(snapshot.positions.first().symbol, QStringLiteral("AAPL"));
    EXPECT_EQ(snapshot.positions.first().name, QStringLiteral("filled"));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(view->calls,
              (QStringList{"setCookie", "mark", loadPositions, "extract 5000", "read", "cookies"}));
    // The view's store was empty when saved: that says nothing of the stored session.
    EXPECT_EQ(stored,
              encodeCookieRecords({CookieRecord{{{"Name", "s"}, {"Domain", "broker.test"}}}}));
}

// Whatever page is open, its answers came before this refresh: every refresh
// loads the positions page anew and reads only that load.
TEST_F(FidelityEngineTest, EveryRefreshLoadsThePageAnew) {
    for (const char* url : {"", "https://broker.test/ftgw/digital/portfolio/positions",
                            "https://broker.test/ftgw/digital/portfolio/positions?tab=1",
                            "https://broker.test/prgw/digital/LOGIN/full-page"}) {
        SCOPED_TRACE(url);
        view->calls.clear();
        view->currentUrl = QUrl(QLatin1String(url));
        view->pages = {okPage};
        view->reads = 0;
        EXPECT_EQ(runTask(engine->fetchPositions()).status, SnapshotStatus::ok);
        // Whatever URL was open, the first two calls are the mark and the reload; no restore comes
        // first because nothing is stored.
        EXPECT_EQ(view->calls.mid(0, 2), (QStringList{"mark", loadPositions}));
    }
}

// A load that leaves the document the refresh found (its mark still there)
// brought nothing new: the refresh fails instead of reading old answers.
TEST_F(FidelityEngineTest, APageNotLoadedAnewIsNeverRead) {
    view->currentUrl = positions;
    view->pages = {okPage};
    view->loadKeepsDocument = true;
    try {
        runTask(engine->fetchPositions());
        FAIL() << "the open page's answers must not count as this refresh's";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("The positions page did not load anew."));
    }
    // Neither the read nor the cookie save ran and the filler was never called: the refusal comes
    // before all three.
    EXPECT_FALSE(view->calls.contains("read"));
    EXPECT_FALSE(view->calls.contains("cookies"));
    EXPECT_EQ(fills, 0);
}

// A page the site still shows while refusing its portfolio answers (401, 403)
// is a lapsed session, as a redirect to the sign-in page is.
TEST_F(FidelityEngineTest, RefusedPortfolioAnswersMeanTheSessionEnded) {
    // Settled by the usual signals (complete, nothing in flight), yet with two denied answers and
    // no position answers.
    const QByteArray refused =
        R"({"href":"https://broker.test/ftgw/digital/portfolio/positions","hasPassword":false,)"
        R"("complete":true,"inFlight":0,"answers":3,"positionAnswers":0,"denied":2,"quietMs":0})";
    // An empty stored list: restoring sets nothing, and the test checks the list is not
    // overwritten.
    stored = QByteArray("[]");
    // The view holds a session cookie, so any save here would change stored.
    view->store = {WebCookie{{}, "FC_SESSION", "x", "broker.test", "/", false}};
    view->signalAnswers = {refused};
    view->pages = {capturedPage(positions.toString(), false)};
    const PortfolioSnapshot snapshot = runTask(engine->fetchPositions());
    EXPECT_EQ(snapshot.status, SnapshotStatus::needsSignIn);
    EXPECT_EQ(snapshot.message, QStringLiteral("Sign in to Fidelity in Holdara"));
    EXPECT_TRUE(snapshot.positions.isEmpty());
    // Neither pass saved the ended session's cookies over the stored ones.
    EXPECT_FALSE(view->calls.contains("cookies"));
    EXPECT_EQ(stored, QByteArray("[]"));
    EXPECT_EQ(fills, 0);
}

// Columns: placement when the refresh starts, the page reads in order, the expected read count and
// status, whether the view was attached to the host, and the number of cookie saves. A first read
// that lands on the sign-in page gets a second pass when the placement is host or none, and none
// is attached first; with the sign-in window showing, the first result stands. Two sign-in reads
// in a row end in needsSignIn with no third pass.
TEST_F(FidelityEngineTest, SecondPassOnlyWhileTheViewIsHidden) {
    const struct {
        WebViewPlacement placement;
        QList<QByteArray> pages;
        int reads;
        SnapshotStatus status;
        bool attached;
        int saves;  // cookies are saved from a signed-in page only
    } cases[] = {
        {WebViewPlacement::host, {signInPage, okPage}, 2, SnapshotStatus::ok, false, 1},
        {WebViewPlacement::none, {signInPage, okPage}, 2, SnapshotStatus::ok, true, 1},
        {WebViewPlacement::signIn, {signInPage, okPage}, 1, SnapshotStatus::needsSignIn, false, 0},
        {WebViewPlacement::host,
         {signInPage, signInPage, okPage},
         2,
         SnapshotStatus::needsSignIn,
         false,
         0},
        {WebViewPlacement::host, {okPage}, 1, SnapshotStatus::ok, false, 1},
    };
    for (const auto& c : cases) {
        view->calls.clear();
        view->reads = 0;
        view->currentUrl = positions;
        view->where = c.placement;
        view->pages = c.pages;
        fills = 0;
        const PortfolioSnapshot snapshot = runTask(engine->fetchPositions());
        EXPECT_EQ(view->reads, c.reads);
        EXPECT_EQ(snapshot.status, c.status);
        EXPECT_EQ(view->calls.contains("attach"), c.attached);
        // Each pass loads, scrapes and reads once, so the load count, extract count and read count
        // are the same number.
        EXPECT_EQ(view->calls.count("extract 5000"), c.reads);
        EXPECT_EQ(view->calls.count("cookies"), c.saves);
        EXPECT_EQ(view->calls.count(loadPositions), c.reads);
        // Day changes are filled for an ok snapshot only.
        EXPECT_EQ(fills, c.status == SnapshotStatus::ok ? 1 : 0);
    }
}

// The engine looks at the page until its data has settled, then scrapes,
// awaiting the scrape, and reads; a page that never settles is read at the bound.
TEST_F(FidelityEngineTest, WaitsForThePageThenAwaitsTheScrapeBeforeReading) {
    // Still loading: not complete, two requests in flight and nothing answered yet.
    const QByteArray loading =
        R"({"href":"https://broker.test/ftgw/digital/portfolio/positions","complete":false,)"
        R"("inFlight":2,"answers":0,"positionAnswers":0,"quietMs":0})";
    const QByteArray signIn =
        R"({"href":"https://broker.test/prgw/digital/login/full-page","hasPassword":true})";
    // signalReads is how often the signals script ran. The never-settling case only promises at
    // least three, since it polls every 10 ms up to its 60 ms bound.
    const struct {
        const char* name;
        QList<QByteArray> signals;
        std::chrono::milliseconds afterLoad;
        bool scrapeFails;
        int signalReads;  // exactly; -1: at least 3
    } cases[] = {
        {"settled at the first look", {FakeWebView::settledPage()}, 10s, false, 1},
        {"settled at the fourth look",
         {loading, loading, loading, FakeWebView::settledPage()},
         10s,
         false,
         4},
        {"the sign-in page ends the wait at once", {loading, signIn}, 10s, false, 2},
        {"never settles: read at the bound", {loading}, 60ms, false, -1},
        {"an answer that is no signals counts as loading",
         {"null", FakeWebView::settledPage()},
         10s,
         false,
         2},
        {"a failed scrape is read all the same", {FakeWebView::settledPage()}, 10s, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_unique<FakeWebView>();
        FakeWebView* page = fake.get();
        page->signalAnswers = c.signals;
        page->pages = {okPage};
        // The engine reads and saves after a failed scrape too, so the tail of calls is the same
        // in every case.
        if (c.scrapeFails) {
            page->extractionFailure = WebViewError(QStringLiteral("test"), 7, QStringLiteral("x"));
        }
        FidelityEngine::Options options;
        options.positionsURL = positions;
        options.timing.afterLoad = c.afterLoad;
        options.timing.signalPoll = 10ms;
        options.timing.extraction = 2s;
        options.vault.get = []() -> QCoro::Task<std::optional<QByteArray>> { co_return {}; };
        options.vault.set = [](QByteArray) -> QCoro::Task<void> { co_return; };
        options.fillDayChanges = [](QList<Position> list) -> QCoro::Task<QList<Position>> {
            co_return list;
        };
        // Each case gets its own engine because the timing options are fixed at construction;
        // ownership of the fake moves to it.
        FidelityEngine settling(std::move(fake), std::move(options));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runTask(settling.fetchPositions()).status, SnapshotStatus::ok);
        const auto took = std::chrono::steady_clock::now() - start;
        if (c.signalReads < 0) {
            EXPECT_GE(page->signalReads, 3);
            // The never-settling case is read no sooner than its afterLoad bound.
            EXPECT_GE(took, c.afterLoad);
        } else {
            EXPECT_EQ(page->signalReads, c.signalReads);
        }
        // After the load, every case ends with the scrape under its 2000 ms bound, the read and
        // the cookie save, in that order.
        EXPECT_EQ(page->calls.mid(page->calls.indexOf(loadPositions) + 1),
                  (QStringList{"extract 2000", "read", "cookies"}));
    }
}

// With the sign-in window showing, a positions page without rows gives an empty snapshot rather
// than a sign-in request, and nothing is filled.
TEST_F(FidelityEngineTest, EmptyResultIsNotFilled) {
    view->where = WebViewPlacement::signIn;
    view->currentUrl = positions;
    view->pages = {capturedPage(positions.toString(), false)};
    const PortfolioSnapshot snapshot = runTask(engine->fetchPositions());
    EXPECT_EQ(snapshot.status, SnapshotStatus::empty);
    EXPECT_EQ(fills, 0);
}

// A failed load ends the refresh with the view's own error text, before any read. A page read
// without an href throws DecodingError.
TEST_F(FidelityEngineTest, FailuresThatEndARefresh) {
    const WebViewError failure(QStringLiteral("WebKitNetworkError"), 2,
                               QStringLiteral("Could not connect"));
    view->loadFailure = failure;
    try {
        runTask(engine->fetchPositions());
        FAIL() << "a failed navigation must end the refresh";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("Could not connect"));
    }
    EXPECT_FALSE(view->calls.contains("read"));

    // With the load failure cleared, the second refresh loads normally and fails only when
    // decoding the read.
    view->loadFailure.reset();
    view->pages = {QByteArray(R"({"title":"no href"})")};
    EXPECT_THROW(runTask(engine->fetchPositions()), DecodingError);
}

// loseAfterLoad raises the loss count as the load ends, so the engine sees the view interrupted
// during its wait and throws. Once the flag is off, the next refresh succeeds although the count
// stays raised, so only a change during a refresh counts.
TEST_F(FidelityEngineTest, AViewLostWhileWaitingEndsTheRefresh) {
    view->loseAfterLoad = true;
    view->pages = {okPage};
    try {
        runTask(engine->fetchPositions());
        FAIL() << "the page the refresh waited for is gone";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The web session helper stopped unexpectedly."));
    }
    EXPECT_FALSE(view->calls.contains("read"));
    view->loseAfterLoad = false;
    EXPECT_EQ(runTask(engine->fetchPositions()).status, SnapshotStatus::ok);
}

// Inside a refresh a failed vault write is swallowed and the snapshot is still ok; called
// directly, persistCookies lets the same failure through.
TEST_F(FidelityEngineTest, SavingCookiesFailingInsideARefreshIsIgnored) {
    failWrites = true;
    view->pages = {okPage};
    EXPECT_EQ(runTask(engine->fetchPositions()).status, SnapshotStatus::ok);
    EXPECT_THROW(runTask(engine->persistCookies()), Error);
}

// Each case triggers a failure the engine ignores, captures the web log category, and checks that
// the expected line is logged and the carried text is not. View errors appear as domain and code,
// for example "test 7", without their description.
TEST_F(FidelityEngineTest, IgnoredFailuresAreLoggedWithoutWhatTheyCarry) {
    const QString secret = QStringLiteral("c00kie-s3cret");
    WebCookie session;
    session.name = QStringLiteral("SESSION");
    session.value = secret;
    session.domain = QStringLiteral("broker.test");
    const struct {
        const char* name;
        std::function<void()> run;
        const char* logged;
        QString withheld;
    } cases[] = {
        {"keyring write fails inside a refresh",
         [&] {
             failWrites = true;
             view->store = {session};
             view->pages = {okPage};
             runTask(engine->fetchPositions());
         },
         "Saving the session's cookies to the keyring failed: keyring unavailable", secret},
        {"stored item is no list of cookies",
         [&] {
             // A JSON object rather than a list, with the secret in a value; the decode failure is
             // logged without quoting the item.
             stored = QByteArray("{\"Value\":\"") + secret.toUtf8() + "\"}";
             runTask(engine->restoreCookiesIfNeeded());
         },
         "The stored cookies cannot be decoded", secret},
        {"the scrape fails",
         [&] {
             view->extractionFailure =
                 WebViewError(QStringLiteral("test"), 7, QStringLiteral("page said ") + secret);
             view->pages = {okPage};
             runTask(engine->fetchPositions());
         },
         "Running the page scrape failed: test 7", secret},
        // The web engine's own text may quote a page: its domain and code stand in.
        {"clearing fails at sign-out",
         [&] {
             view->failClear = true;
             runTask(engine->signOut());
         },
         "Clearing website data at sign-out failed: test 1", QStringLiteral("clear failed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is scoped to this iteration, so each case sees only its own lines.
        const test::LogCapture log("holdara.web");
        c.run();
        const QString lines = log.lines().join(u'\n');
        EXPECT_TRUE(lines.contains(QLatin1String(c.logged))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(c.withheld)) << lines.toStdString();
    }
}

// The first refresh's load takes 100 ms and the second refresh starts 20 ms in, while the first is
// still loading. The first must end in a cancellation error and the second in an ok snapshot.
// Whichever coroutine finishes second quits the local loop, and a 5-second timer makes a stuck
// refresh fail the test instead of hanging it.
TEST_F(FidelityEngineTest, NewerNavigationCancelsTheOlderWait) {
    view->loadDuration = 100ms;
    view->pages = {okPage};
    std::exception_ptr firstFailure;
    std::optional<PortfolioSnapshot> second;
    QEventLoop loop;
    int finished = 0;
    auto first = [&]() -> QCoro::Task<void> {
        try {
            co_await engine->fetchPositions();
        } catch (...) {
            firstFailure = std::current_exception();
        }
        if (++finished == 2) loop.quit();
    };
    auto later = [&]() -> QCoro::Task<void> {
        co_await QCoro::sleepFor(20ms);
        second = co_await engine->fetchPositions();
        if (++finished == 2) loop.quit();
    };
    // The tasks are kept in a and b so they stay alive until the loop has run.
    auto a = first();
    auto b = later();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(finished, 2);
    ASSERT_TRUE(firstFailure);
    try {
        std::rethrow_exception(firstFailure);
    } catch (const WebViewError& error) {
        EXPECT_TRUE(test::isCancellation(error));
    }
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, SnapshotStatus::ok);
}

// The fixed fields win over each cookie's own property map: plain's Secure TRUE and Name stale
// become FALSE and FC_PREFS while its Expires passes through, and secure gets Path "/" from its
// field and keeps HttpOnly.
TEST_F(FidelityEngineTest, PersistedCookiesCarryNormalisedFields) {
    WebCookie plain;
    plain.name = "FC_PREFS";
    plain.value = "compact";
    plain.domain = "broker.test";
    plain.path = "/";
    plain.secure = false;
    plain.properties = {
        {"Secure", "TRUE"}, {"Name", "stale"}, {"Expires", "2027-01-01 00:00:00 +0000"}};
    WebCookie secure = plain;
    secure.name = "FC_DEVICE";
    secure.secure = true;
    secure.properties = {{"Secure", "1"}, {"HttpOnly", "TRUE"}};
    view->store = {plain, secure};

    runTask(engine->persistCookies());

    ASSERT_TRUE(stored.has_value());
    const auto records = decodeCookieRecords(*stored);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).properties.value("Secure"), QStringLiteral("FALSE"));
    EXPECT_EQ(records->at(0).properties.value("Name"), QStringLiteral("FC_PREFS"));
    EXPECT_EQ(records->at(0).properties.value("Expires"),
              QStringLiteral("2027-01-01 00:00:00 +0000"));
    EXPECT_EQ(records->at(1).properties.value("Secure"), QStringLiteral("TRUE"));
    EXPECT_EQ(records->at(1).properties.value("HttpOnly"), QStringLiteral("TRUE"));
    EXPECT_EQ(records->at(1).properties.value("Path"), QStringLiteral("/"));
}

// The middle record has no name, so setCookie rejects it and the restore goes on: two cookies end
// up set, the second being c.
TEST_F(FidelityEngineTest, RestoreSkipsRejectedRecordsAndIgnoresUnreadableItems) {
    stored = encodeCookieRecords({CookieRecord{{{"Name", "a"}, {"Domain", "broker.test"}}},
                                  CookieRecord{{{"Value", "no name"}, {"Domain", "broker.test"}}},
                                  CookieRecord{{{"Name", "c"}, {"Domain", "broker.test"}}}});
    runTask(engine->restoreCookiesIfNeeded());
    ASSERT_EQ(view->cookiesSet.size(), 2);
    EXPECT_EQ(view->cookiesSet.at(1).value("Name"), QStringLiteral("c"));

    // Texts that fail to decode: not JSON, an object, an element without properties, and a
    // non-string name. The restore sets nothing and leaves the stored item alone.
    for (const char* unreadable : {"not json", "{\"properties\":{}}", "[{\"name\":\"x\"}]",
                                   "[{\"properties\":{\"Name\":5}}]"}) {
        view->calls.clear();
        stored = QByteArray(unreadable);
        runTask(engine->restoreCookiesIfNeeded());
        EXPECT_FALSE(view->calls.contains("setCookie")) << unreadable;
        EXPECT_EQ(stored, QByteArray(unreadable)) << "the item stays in place";
    }
}

// isLikelySignedIn follows only whether the vault holds an item: none gives false, while even an
// empty list gives true. Sign-out removes the item, clears website data and blanks the page; after
// it, a refresh has nothing to restore but still loads the page.
TEST_F(FidelityEngineTest, SignInStateFollowsTheStoredItem) {
    EXPECT_FALSE(runTask(engine->isLikelySignedIn()));
    runTask(engine->persistCookies());  // an empty store
    EXPECT_EQ(stored, QByteArray("[]"));
    EXPECT_TRUE(runTask(engine->isLikelySignedIn()));

    view->currentUrl = positions;  // the account's page is still open
    runTask(engine->signOut());
    EXPECT_FALSE(runTask(engine->isLikelySignedIn()));
    EXPECT_TRUE(view->calls.contains("clear"));
    EXPECT_EQ(view->currentUrl, QUrl(QStringLiteral("about:blank")));

    // The next refresh asks the site again instead of re-reading the old page.
    view->calls.clear();
    view->pages = {okPage};
    runTask(engine->fetchPositions());
    EXPECT_FALSE(view->calls.contains("setCookie"));
    EXPECT_TRUE(view->calls.contains(loadPositions));
}

// A failed clear at sign-out is swallowed, yet the vault item is removed and the page blanked. A
// refresh throws while clearing still fails; once clearing works, the next refresh begins with
// clear and the one after it does not clear again.
TEST_F(FidelityEngineTest, SignOutThatCannotClearRetriesBeforeTheNextUse) {
    stored = QByteArray("[]");
    view->failClear = true;
    view->currentUrl = positions;  // the account's page is still open
    runTask(engine->signOut());    // never fails
    EXPECT_FALSE(stored.has_value());
    // The page goes even though the data stays: it must not be read again later.
    EXPECT_EQ(view->currentUrl, QUrl(QStringLiteral("about:blank")));

    view->pages = {okPage};
    EXPECT_THROW(runTask(engine->fetchPositions()), WebViewError);

    view->failClear = false;
    view->calls.clear();
    runTask(engine->fetchPositions());
    EXPECT_EQ(view->calls.first(), QStringLiteral("clear"));
    EXPECT_TRUE(view->calls.contains(loadPositions));
    view->calls.clear();
    runTask(engine->fetchPositions());
    EXPECT_FALSE(view->calls.contains("clear"));
}

// The engine polls placement until the view shows in the sign-in window, for at most 30 checks:
// shown on the third check stops at 3, on the first at 1, and never at 30. Each run restores the
// stored cookie, installs the hook and starts a 60000 ms load with the default cache policy.
TEST_F(FidelityEngineTest, PrepareLoginPageWaitsForTheSignInWindow) {
    stored = encodeCookieRecords({CookieRecord{{{"Name", "s"}, {"Domain", "broker.test"}}}});
    const struct {
        std::optional<int> shownAfter;
        int checks;
    } cases[] = {{3, 3}, {1, 1}, {std::nullopt, 30}};
    for (const auto& c : cases) {
        view->calls.clear();
        view->placementChecks = 0;
        view->where = WebViewPlacement::host;
        view->signInAfterChecks = c.shownAfter;
        runTask(engine->prepareLoginPage());
        EXPECT_EQ(view->placementChecks, c.checks);
        EXPECT_EQ(view->calls,
                  (QStringList{"setCookie", "hook",
                               "startLoad /ftgw/digital/portfolio/positions 60000 default"}));
    }
}

// Opening with false shows the sign-in texts. Pressing save sets saving to true, runs the handler,
// then sets saving to false and closes the window even though the handler threw. The engine passes
// the view's signInClosed on as its own. Opening again with true and an empty handler shows the
// already-signed-in texts.
TEST_F(FidelityEngineTest, SaveFromTheSignInWindowRunsTheHandlerAndCloses) {
    view->signInAfterChecks = 1;
    int saves = 0;
    int closed = 0;
    QObject::connect(engine.get(), &FidelityEngine::signInClosed, [&] { ++closed; });
    runTask(engine->openSignInWindow(false, [&]() -> QCoro::Task<void> {
        ++saves;
        EXPECT_EQ(view->savingStates, QList<bool>{true});
        throw Error(QStringLiteral("save failed"));  // the window closes all the same
        co_return;
    }));
    ASSERT_TRUE(view->shownTexts.has_value());
    EXPECT_EQ(view->shownTexts->title, QStringLiteral("Sign in to Fidelity"));
    EXPECT_TRUE(view->shownTexts->caption.startsWith("Log in as usual, including 2FA."));
    EXPECT_EQ(view->shownTexts->windowTitle, QStringLiteral("Fidelity Sign In"));

    view->pressSave();
    // The save runs from the signal, so the test gives the event loop 50 ms before checking.
    runTask(QCoro::sleepFor(50ms));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(view->savingStates, (QList<bool>{true, false}));
    EXPECT_TRUE(view->calls.contains("closeSignIn"));
    Q_EMIT view->signInClosed();
    EXPECT_EQ(closed, 1);

    runTask(engine->openSignInWindow(true, {}));
    EXPECT_EQ(view->shownTexts->title, QStringLiteral("Fidelity session"));
    EXPECT_TRUE(view->shownTexts->caption.startsWith("You're already signed in."));
}

// Save looks at the page signals first. A sign-in URL, or a password field on any page, keeps the
// window open, sets saving to false once and shows a notice; a positions page, or an answer that
// cannot be read, lets the save run and closes the window.
TEST_F(FidelityEngineTest, SaveWhileThePageAsksForSignInKeepsTheWindowOpen) {
    const QByteArray signInForm =
        R"({"href":"https://broker.test/prgw/digital/login/full-page","hasPassword":true,)"
        R"("complete":true,"inFlight":0,"answers":0,"positionAnswers":0,"quietMs":5000})";
    const QByteArray passwordOnly =
        R"({"href":"https://broker.test/ftgw/digital/portfolio/positions","hasPassword":true})";
    const struct {
        const char* name;
        QByteArray page;
        bool saves;
    } cases[] = {
        {"sign-in page", signInForm, false},
        {"password field elsewhere", passwordOnly, false},
        {"positions page", test::FakeWebView::settledPage(), true},
        {"page that cannot tell", "not json", true},
    };
    for (const auto& c : cases) {
        view->signalAnswers = {c.page};
        view->savingStates.clear();
        view->notices.clear();
        view->calls.clear();
        view->signInAfterChecks = 1;
        int saves = 0;
        runTask(engine->openSignInWindow(false, [&]() -> QCoro::Task<void> {
            ++saves;
            co_return;
        }));
        view->pressSave();
        runTask(QCoro::sleepFor(50ms));
        EXPECT_EQ(saves, c.saves ? 1 : 0) << c.name;
        EXPECT_EQ(view->calls.contains("closeSignIn"), c.saves) << c.name;
        // A refused save records only false; an accepted save records true, then false.
        const QList<bool> savingStates = c.saves ? QList<bool>{true, false} : QList<bool>{false};
        EXPECT_EQ(view->savingStates, savingStates) << c.name;
        EXPECT_EQ(view->notices,
                  c.saves ? QStringList() : QStringList{"Sign in on the page first, then save."})
            << c.name;
    }
}

}  // namespace
}  // namespace holdara
