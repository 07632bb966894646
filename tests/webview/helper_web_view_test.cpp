// The helper process and its client: requests, navigation, cookies, windows,
// and what happens when the helper dies, hangs or idles.
#include "web/helper_web_view.h"
#include "web/fidelity_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <csignal>
#include <set>

#include "support/hostile_peer.h"
#include "support/web_errors.h"
#include "webview/web_session_fixture.h"

namespace holdara {
namespace {

using namespace test;

// Every live process below `root` (the web engine's own processes included).
std::set<qint64> descendants(qint64 root) {
    std::map<qint64, std::vector<qint64>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid ...; comm may hold blanks, so read after the last ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[0] == "Z") continue;
        children[fields[1].toLongLong()].push_back(pid);
    }
    std::set<qint64> found;
    std::vector<qint64> queue{root};
    while (!queue.empty()) {
        const qint64 pid = queue.back();
        queue.pop_back();
        for (qint64 child : children[pid]) {
            if (found.insert(child).second) queue.push_back(child);
        }
    }
    return found;
}

// The web engine's page process below the helper (WebKit names it
// "WebKitWebProcess", cut to 15 characters), 0 when there is none.
qint64 webProcessOf(qint64 helper) {
    for (qint64 pid : descendants(helper)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("WebKitWebProces")) {
            return pid;
        }
    }
    return 0;
}

bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

void wait(std::chrono::milliseconds duration) {
    runTask(QCoro::sleepFor(duration), duration + 5s);
}

FidelityEngine::Options engineOptions(const SimProcess& sim) {
    FidelityEngine::Options options;
    options.positionsURL = FidelityWeb::positionsURL(sim.baseUrl());
    options.timing.afterLoad = 2s;
    // Nothing stored: these tests are about the helper, not the keyring.
    options.vault.get = []() -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; };
    options.vault.set = [](QByteArray) -> QCoro::Task<void> { co_return; };
    options.vault.remove = []() -> QCoro::Task<void> { co_return; };
    options.fillDayChanges = [](QList<Position> positions) -> QCoro::Task<QList<Position>> {
        QList<Position> copy = positions;
        co_return copy;
    };
    return options;
}

class HelperWebViewTest : public ::testing::Test {
protected:
    SimProcess sim;
};

TEST_F(HelperWebViewTest, ANewerNavigationCancelsTheOlderWait) {
    SimProcess slow({QStringLiteral("fidelity-slow-first-load")});
    HelperWebView view(freshConfiguration(), helperOptions());
    std::exception_ptr firstFailure;
    bool secondDone = false;
    QEventLoop loop;
    auto first = [&]() -> QCoro::Task<void> {
        try {
            co_await view.load(FidelityWeb::positionsURL(slow.baseUrl()), 20s,
                               CachePolicy::reloadIgnoringCache);
        } catch (...) {
            firstFailure = std::current_exception();
        }
    };
    auto second = [&]() -> QCoro::Task<void> {
        co_await QCoro::sleepFor(1500ms);  // the first is still waiting for its page
        co_await view.load(slow.baseUrl().resolved(QUrl("/sim/blank")), 20s,
                           CachePolicy::protocolDefault);
        secondDone = true;
        loop.quit();
    };
    auto a = first();
    auto b = second();
    QTimer::singleShot(40s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(secondDone);
    ASSERT_TRUE(firstFailure);
    try {
        std::rethrow_exception(firstFailure);
    } catch (const WebViewError& error) {
        EXPECT_TRUE(test::isCancellation(error)) << error.description().toStdString();
    }
    EXPECT_EQ(runTask(view.url()).path(), QStringLiteral("/sim/blank"));
}

TEST_F(HelperWebViewTest, NavigationFailuresCarryTheEnginesError) {
    HelperWebView view(freshConfiguration(), helperOptions());
    try {
        // A port nothing listens on any more.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        runTask(view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 10s,
                          CachePolicy::protocolDefault));
        FAIL() << "loading from a closed port must fail";
    } catch (const WebViewError& error) {
        EXPECT_FALSE(test::isCancellation(error));
        EXPECT_FALSE(error.description().isEmpty());
    }
}

TEST_F(HelperWebViewTest, CookiesAreReadAndSetAndCleared) {
    HelperWebView view(freshConfiguration(), helperOptions());
    runTask(
        view.load(sim.baseUrl().resolved(QUrl("/sim/blank")), 10s, CachePolicy::protocolDefault));
    QMap<QString, QString> properties{{"Name", "probe"},
                                      {"Value", "v1"},
                                      {"Domain", "127.0.0.1"},
                                      {"Path", "/"},
                                      {"Secure", "FALSE"},
                                      {"HttpOnly", "TRUE"},
                                      {"Expires", "2030-01-02 03:04:05 +0000"}};
    EXPECT_TRUE(runTask(view.setCookie(properties)));
    for (const char* missing : {"Name", "Domain", "Path", "Value"}) {
        auto incomplete = properties;
        incomplete.remove(QLatin1String(missing));
        EXPECT_FALSE(runTask(view.setCookie(incomplete))) << missing;
    }
    auto secure = properties;
    secure["Name"] = "guarded";
    secure["Secure"] = "TRUE";
    secure.remove("Expires");
    EXPECT_TRUE(runTask(view.setCookie(secure)));
    QList<WebCookie> cookies = runTask(view.cookies());
    ASSERT_EQ(cookies.size(), 2);
    std::sort(cookies.begin(), cookies.end(),
              [](const WebCookie& a, const WebCookie& b) { return a.name > b.name; });
    EXPECT_EQ(cookies.last().name, QStringLiteral("guarded"));
    EXPECT_TRUE(cookies.last().secure);
    EXPECT_EQ(cookies.last().properties.value("Secure"), QStringLiteral("TRUE"));
    EXPECT_EQ(cookies.last().properties.value("Discard"),
              QStringLiteral("TRUE"));  // a session cookie
    EXPECT_EQ(cookies.first().name, QStringLiteral("probe"));
    EXPECT_FALSE(cookies.first().secure);
    EXPECT_EQ(cookies.first().properties.value("HttpOnly"), QStringLiteral("TRUE"));
    EXPECT_EQ(cookies.first().properties.value("Expires"),
              QStringLiteral("2030-01-02 03:04:05 +0000"));
    // The page sees a cookie that is not HttpOnly only; this one stays hidden from it.
    EXPECT_EQ(runTask(evaluateText(view, QStringLiteral("document.cookie"))), QByteArray());

    runTask(view.clearWebsiteData());
    EXPECT_TRUE(runTask(view.cookies()).isEmpty());
}

TEST_F(HelperWebViewTest, PageValuesThatDoNotFitStillComeBack) {
    HelperWebView view(freshConfiguration(), helperOptions());
    // The engine writes 2 ** 64 with all its 20 digits and an unpaired
    // surrogate as its escape: valid JSON that a strict parser may refuse.
    const QString script = QStringLiteral("({big: 2 ** 64, odd: 'a\\ud800b'})");
    const QJsonObject value = QJsonDocument::fromJson(runTask(evaluateText(view, script))).object();
    EXPECT_EQ(value.value(u"big").toDouble(), 18446744073709551616.0);
    EXPECT_EQ(value.value(u"odd").toString(), QStringLiteral("a\uFFFDb"));
}

TEST_F(HelperWebViewTest, TheSignInWindowBorrowsTheViewAndGivesItBack) {
    HelperWebView view(freshConfiguration(), helperOptions());
    int closed = 0;
    QObject::connect(&view, &WebView::signInClosed, [&] { ++closed; });
    EXPECT_EQ(runTask(view.placement()), WebViewPlacement::host);
    runTask(view.showSignIn(fidelitySignInTexts(false)));
    EXPECT_EQ(runTask(view.placement()), WebViewPlacement::signIn);
    // While shown, the page is visible as in the host window.
    runTask(
        view.load(sim.baseUrl().resolved(QUrl("/sim/blank")), 10s, CachePolicy::protocolDefault));
    EXPECT_EQ(runTask(evaluateText(view, QStringLiteral("document.visibilityState"))),
              QByteArray("visible"));
    runTask(view.setSaving(true));
    runTask(view.closeSignIn());
    wait(200ms);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(runTask(view.placement()), WebViewPlacement::host);
    EXPECT_EQ(runTask(evaluateText(view, QStringLiteral("document.visibilityState"))),
              QByteArray("visible"));
}

TEST_F(HelperWebViewTest, HelperThatDiesMidRefreshEndsItWithAClearError) {
    auto helper = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
    HelperWebView* view = helper.get();
    // A page that never settles keeps the engine waiting until the helper is killed.
    FidelityEngine::Options options = engineOptions(sim);
    options.positionsURL = sim.baseUrl().resolved(QUrl(QStringLiteral("/sim/blank")));
    options.timing.afterLoad = 10s;
    FidelityEngine engine(std::move(helper), std::move(options));
    std::exception_ptr failure;
    auto refresh = [&]() -> QCoro::Task<void> {
        try {
            co_await engine.fetchPositions();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    QEventLoop loop;
    auto running = refresh();
    // Kill it while the engine waits after loading the page.
    QTimer::singleShot(200ms, [&] {
        const bool ready = view->isRunning();
        if (ready) QTimer::singleShot(3s, [&] { ::kill(pid_t(view->processId()), SIGKILL); });
    });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (failure || running.isReady()) loop.quit();
    });
    timer.start(50);
    QTimer::singleShot(40s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The web session helper stopped unexpectedly."));
    }
    // The next refresh starts a new helper and runs to its end (nothing on the page here).
    EXPECT_NO_THROW(runTask(engine.fetchPositions(), 60s));
}

// The page's own process dies at some moment of a refresh (a crash, the
// kernel's out-of-memory killer): that refresh may fail, the next one works.
TEST_F(HelperWebViewTest, AnEndedWebProcessLeavesTheNextRefreshWorking) {
    auto helper = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
    HelperWebView* view = helper.get();
    // The session's cookies live only as long as a helper: a new one gets them
    // from the vault, as from the keyring.
    FidelityEngine::Options options = engineOptions(sim);
    auto vault = std::make_shared<std::optional<QByteArray>>();
    options.vault.get = [vault]() -> QCoro::Task<std::optional<QByteArray>> {
        std::optional<QByteArray> copy = *vault;
        co_return copy;
    };
    options.vault.set = [vault](QByteArray bytes) -> QCoro::Task<void> {
        *vault = std::move(bytes);
        co_return;
    };
    FidelityEngine engine(std::move(helper), std::move(options));
    ASSERT_TRUE(runTask(signInOnSite(*view, sim.baseUrl()), 60s));
    runTask(engine.persistCookies());
    int kills = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const auto delay = std::chrono::milliseconds(50 + 97 * round % 1200);
        std::optional<qint64> killed;
        qint64 helperPid = 0;
        bool ended = false;
        QString failure;
        auto refresh = [&]() -> QCoro::Task<void> {
            try {
                co_await engine.fetchPositions();
            } catch (const Error& error) {
                failure = error.description();
            }
            ended = true;
        };
        auto running = refresh();
        QTimer::singleShot(delay, [&] {
            helperPid = view->processId();
            killed = webProcessOf(helperPid);
            if (*killed) kills += ::kill(pid_t(*killed), SIGKILL) == 0;
        });
        // A kill that came after the refresh ended has had its effect before
        // the next one starts, as it would minutes later: the page process is
        // gone, and the helper that noticed it has been seen to end (or a few
        // seconds passed).
        const auto settled = [&] { return ended && killed && (!*killed || !alive(*killed)); };
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!settled() && std::chrono::steady_clock::now() < deadline) wait(50ms);
        ASSERT_TRUE(settled());
        const auto grace = std::chrono::steady_clock::now() + 5s;
        while (*killed && view->processId() == helperPid &&
               std::chrono::steady_clock::now() < grace)
            wait(50ms);
        // The refresh the process died in says so at once; it does not wait
        // for answers that cannot come (a timeout, read as "offline").
        EXPECT_NE(failure, QStringLiteral("The web session helper did not answer in time."));
        const PortfolioSnapshot next = runTask(engine.fetchPositions(), 60s);
        EXPECT_EQ(next.status, SnapshotStatus::ok)
            << next.message.value_or(QString()).toStdString();
    }
    // A fresh helper may not have its page process yet at the earliest moments.
    EXPECT_GE(kills, 15);
}

TEST_F(HelperWebViewTest, HelperThatHangsEndsTheRefreshWithATimeout) {
    HelperWebView::Options options = helperOptions();
    options.requestTimeout = 3s;
    auto helper = std::make_unique<HelperWebView>(freshConfiguration(), options);
    HelperWebView* view = helper.get();
    FidelityEngine engine(std::move(helper), engineOptions(sim));
    runTask(view->placement(), 30s);  // started
    const qint64 hung = view->processId();
    ::kill(pid_t(hung), SIGSTOP);
    const auto started = std::chrono::steady_clock::now();
    try {
        runTask(engine.fetchPositions(), 30s);
        FAIL() << "a hung helper must end the refresh";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The web session helper did not answer in time."));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    wait(500ms);
    EXPECT_FALSE(alive(hung));
    EXPECT_EQ(runTask(engine.fetchPositions(), 60s).status, SnapshotStatus::needsSignIn);
    EXPECT_NE(view->processId(), hung);
}

// A stand-in helper: a shell script that runs `before`, then answers every
// request with {"id":N, and what the shell command `answer` writes.
QString scriptedHelper(const QTemporaryDir& dir, const char* before, const char* answer) {
    const QString path = dir.filePath(QStringLiteral("scripted-helper"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\n") + before + R"(
while read -r line; do
  id=$(printf '%s' "$line" | sed -n 's/^{"id":\([0-9]*\).*/\1/p')
  printf '{"id":%s,' "$id"
  )" + answer + "\ndone\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A page decides how much the helper writes; a line past the cap stops the
// helper instead of growing without end.
TEST_F(HelperWebViewTest, AnAnswerPastTheLineCapStopsTheHelper) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    HelperWebView::Options options = helperOptions();
    options.program = scriptedHelper(dir, "", R"(exec tr '\0' x < /dev/zero)");
    options.maxLineSize = 1 << 20;
    HelperWebView view(freshConfiguration(), options);
    try {
        runTask(view.url(), 20s);
        FAIL() << "an endless answer must fail the request";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The web session's answer was larger than 1 MB."));
    }
    EXPECT_EQ(view.processId(), 0);
    EXPECT_EQ(view.interruptions(), 1u);
}

// Lines that answer no request are dropped as they arrive: a flood of them
// takes no memory, and the real answer still comes through.
TEST_F(HelperWebViewTest, OutputThatAnswersNoRequestIsNeverHeld) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 400 lines of a 1 MB JSON array each, then an answer to a request never
    // made and a long event, all before the first answer.
    const char* flood = R"(awk 'BEGIN { s = "0"; while (length(s) < 600000) s = s "," s
  for (n = 0; n < 400; n++) print "[" s "]"
  print "{\"id\":999,\"ok\":true,\"pad\":[" s "]}"
  print "{\"event\":\"signInSave\",\"pad\":[" s "]}" }')";
    HelperWebView::Options options = helperOptions();
    options.program = scriptedHelper(dir, flood, R"(printf '"ok":true,"url":"about:blank"}\n')");
    HelperWebView view(freshConfiguration(), options);
    bool saveRequested = false;
    QObject::connect(&view, &HelperWebView::signInSaveRequested, [&] { saveRequested = true; });
    test::resetPeakMemory();
    const qint64 before = test::residentMemoryMB();
    EXPECT_EQ(runTask(view.url(), 60s), QUrl(QStringLiteral("about:blank")));
    EXPECT_LT(test::peakMemoryMB() - before, 100);
    EXPECT_FALSE(saveRequested);
    EXPECT_EQ(view.interruptions(), 0u);
}

// The same flood from a helper that never answers: the request ends at its
// timeout while lines still arrive, the helper is stopped, nothing is held,
// and the next request gets a fresh helper.
TEST_F(HelperWebViewTest, AFloodWithoutAnswerEndsAtTheTimeout) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* flood = R"(awk 'BEGIN { s = "0"; while (length(s) < 600000) s = s "," s
  for (n = 0; n < 400; n++) { print "[" s "]"; fflush() } }'; sleep 60)";
    HelperWebView::Options options = helperOptions();
    options.requestTimeout = 2s;
    options.program = scriptedHelper(dir, flood, R"(printf '"ok":true,"url":"about:blank"}\n')");
    HelperWebView view(freshConfiguration(), options);
    test::resetPeakMemory();
    const qint64 before = test::residentMemoryMB();
    try {
        runTask(view.url(), 30s);
        FAIL() << "a helper that never answers must fail the request";
    } catch (const WebViewError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The web session helper did not answer in time."));
    }
    EXPECT_LT(test::peakMemoryMB() - before, 100);
    const qint64 flooding = view.processId();
    wait(500ms);
    EXPECT_TRUE(flooding == 0 || !alive(flooding));
}

TEST_F(HelperWebViewTest, AnIdleHelperStopsWithItsWebProcessesUnlessSignInIsOpen) {
    HelperWebView::Options options = helperOptions();
    options.idleTimeout = 1500ms;
    HelperWebView view(freshConfiguration(), options);
    runTask(
        view.load(sim.baseUrl().resolved(QUrl("/sim/blank")), 10s, CachePolicy::protocolDefault));
    const qint64 helperPid = view.processId();
    const std::set<qint64> webProcesses = descendants(helperPid);
    EXPECT_FALSE(webProcesses.empty()) << "the web engine runs in processes of its own";

    wait(4s);
    EXPECT_FALSE(view.isRunning());
    EXPECT_FALSE(alive(helperPid));
    for (qint64 pid : webProcesses) EXPECT_FALSE(alive(pid)) << pid;

    // With the sign-in window open it stays, however long it idles.
    runTask(view.showSignIn(fidelitySignInTexts(true)));
    wait(3s);
    EXPECT_TRUE(view.isRunning());
    runTask(view.closeSignIn());
    wait(4s);
    EXPECT_FALSE(view.isRunning());
}

}  // namespace
}  // namespace holdara
