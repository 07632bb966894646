/*
 * Tests Network against local servers. SimProcess serves canned answers, and HostilePeer serves
 * fixed, endless, trickling or redirecting ones. send builds a request with Network::request, adds
 * the agent and content-type headers, and runs Network::send under runTask. failureOf turns an
 * expected NetworkError into a value to inspect. The tests check that HTTP errors are answers,
 * that body caps and whole-request deadlines hold, the redirect policy, and that there is one
 * manager per thread.
 */
#include "net/network.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryFile>
#include <functional>

#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sim_process.h"

namespace holdara {
namespace {

using test::runTask;

// Takes the simulator's base URL and replaces only the path.
QUrl at(const test::SimProcess& sim, const char* path) {
    QUrl url = sim.baseUrl();
    url.setPath(QString::fromLatin1(path));
    return url;
}

// The defaults are a 10 s timeout, the archive cap, and no sink, which keeps the body in the
// response.
HttpResponse send(const QUrl& url, const char* verb, QIODevice* sink = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10),
                  qint64 maxBody = Network::Cap::archive) {
    QNetworkRequest request = Network::request(url, timeout);
    request.setRawHeader("User-Agent", "Holdara/" HOLDARA_VERSION);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // A request that outlives its own deadline fails the test here.
    const QByteArray body = qstrcmp(verb, "POST") == 0 ? "{\"secret\":\"s\"}" : "";
    return runTask(Network::send(request, verb, maxBody, body, sink),
                   timeout + std::chrono::seconds(5));
}

// The NetworkError a request ends with; fails the test when it succeeds.
NetworkError failureOf(const std::function<void()>& request) {
    try {
        request();
    } catch (const NetworkError& e) {
        return e;
    }
    ADD_FAILURE() << "no network error";
    // The test is already marked failed. A NoError value is returned so the caller's checks still
    // run.
    return NetworkError(QNetworkReply::NoError, {});
}

TEST(Network, StatusesComeBackAsAnswers) {
    test::SimProcess sim({QStringLiteral("manifest-missing")});
    const HttpResponse missing = send(at(sim, "/downloads/latest/Holdara.json"), "GET");
    // A 404 comes back as a response with its status and body, not as an exception.
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.isSuccess());
    EXPECT_EQ(missing.body, "Not found\n");
}

TEST(Network, HeadGivesHeadersAndSinkGetsTheBody) {
    test::SimProcess sim;
    const HttpResponse head = send(at(sim, "/downloads/latest/Holdara.zip"), "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // Header lookup is used in both lower and mixed case.
    EXPECT_EQ(head.header("last-modified"), "Tue, 15 Dec 2026 18:00:00 GMT");
    EXPECT_FALSE(head.header("ETag").isEmpty());

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const HttpResponse get = send(at(sim, "/downloads/latest/Holdara.zip"), "GET", &sink);
    EXPECT_EQ(get.status, 200);
    EXPECT_TRUE(get.body.isEmpty());
    // With a sink, the body goes to the sink and response.body stays empty. The sink must hold
    // exactly Content-Length bytes, and "PK" is the zip signature.
    EXPECT_EQ(QByteArray::number(sink.data().size()), head.header("Content-Length"));
    EXPECT_TRUE(sink.data().startsWith("PK"));
}

TEST(Network, NoServerIsATransportErrorNotATimeout) {
    // A port that was free a moment ago.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    try {
        send(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), "GET");
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.code(), QNetworkReply::ConnectionRefusedError);
        EXPECT_FALSE(e.isTimeout());
    }
}

TEST(Network, SilentServerEndsWithTheTimeout) {
    test::SimProcess sim({QStringLiteral("download-silent")});
    try {
        // The silent server never answers, so the 300 ms limit must end the request as a timeout.
        send(at(sim, "/downloads/latest/Holdara.json"), "GET", nullptr,
             std::chrono::milliseconds(300));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
        EXPECT_EQ(e.description(), "The request timed out.");
    }
}

TEST(NetworkHostile, ReadsNoMoreThanTheCap) {
    using Answer = test::HostilePeer::Answer;
    test::HostilePeer peer;
    peer.on("/exact", Answer::fixed(QByteArray(1000, 'a')));
    peer.on("/over", Answer::fixed(QByteArray(1001, 'a')));
    peer.on("/endless", Answer::endless());
    const struct {
        const char* path;
        qint64 cap;
        bool sink;
        bool tooLarge;
        // GET is the default, so only the POST cases give a fifth value.
        const char* verb = "GET";
    } cases[] = {
        {"/exact", 1000, false, false},
        {"/over", 1000, false, true},
        {"/endless", Network::Cap::publicApi, false, true},
        {"/endless", Network::Cap::chart, false, true},
        {"/endless", 64 << 20, true, true},
        // A request with a body (the token exchange) is read the same way.
        {"/endless", Network::Cap::publicApi, false, true, "POST"},
        {"/endless", 64 << 20, true, true, "POST"},
    };
    for (const auto& c : cases) {
        // Peak memory is reset and the resident size is taken before each case, so the check at
        // the end measures that case alone.
        test::resetPeakMemory();
        const qint64 before = test::residentMemoryMB();
        // A file, as the update download uses: what is written leaves the memory.
        QTemporaryFile sink;
        ASSERT_TRUE(sink.open());
        QIODevice* to = c.sink ? &sink : nullptr;
        const auto get = [&] {
            return send(peer.url(c.path), c.verb, to, std::chrono::seconds(20), c.cap);
        };
        if (c.tooLarge) {
            const NetworkError e = failureOf([&] { get(); });
            // An oversized answer is an UnknownContentError that names the host, not a timeout.
            EXPECT_EQ(e.code(), QNetworkReply::UnknownContentError) << c.verb << " " << c.path;
            EXPECT_FALSE(e.isTimeout()) << c.verb << " " << c.path;
            EXPECT_TRUE(e.description().startsWith("The answer from 127.0.0.1 was larger than "))
                << e.description().toStdString();
        } else {
            EXPECT_EQ(get().body.size(), 1000) << c.verb << " " << c.path;
        }
        // Even with a file sink, no more than the cap is ever written.
        EXPECT_LE(sink.size(), c.cap) << c.verb << " " << c.path;
        // The body read (or its buffer doubling) and nothing more.
        EXPECT_LT(test::peakMemoryMB() - before, 2 * (c.sink ? 1 : c.cap >> 20) + 24)
            << c.verb << " " << c.path;
    }
    EXPECT_EQ(failureOf([&] {
                  send(peer.url("/endless"), "GET", nullptr, std::chrono::seconds(20),
                       Network::Cap::chart);
              }).description(),
              "The answer from 127.0.0.1 was larger than 1 MB and was not read.");
}

TEST(NetworkHostile, ATrickleEndsAtTheWholeRequestsDeadline) {
    test::HostilePeer peer;
    // A byte every 50 ms keeps the connection busy. The 600 ms limit covers the whole request, so
    // it still ends as a timeout between 600 ms and 3 s.
    peer.on("/trickle", test::HostilePeer::Answer::trickle(std::chrono::milliseconds(50)));
    QElapsedTimer clock;
    clock.start();
    const NetworkError e = failureOf(
        [&] { send(peer.url("/trickle"), "GET", nullptr, std::chrono::milliseconds(600)); });
    EXPECT_TRUE(e.isTimeout());
    EXPECT_EQ(e.description(), "The request timed out.");
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(NetworkHostile, RedirectsStayWithinTheOriginOrOnHttps) {
    using Answer = test::HostilePeer::Answer;
    test::HostilePeer peer;
    test::HostilePeer other;
    other.on("/ok", Answer::fixed("elsewhere"));
    peer.on("/ok", Answer::fixed("fine"));
    peer.on("/same", Answer::redirect(peer.url("/ok")));
    peer.on("/relative", Answer::redirect(QUrl("/ok")));
    peer.on("/away", Answer::redirect(other.url("/ok")));
    // This is the other peer's address with the scheme switched to https.
    QUrl tls = other.url("/ok");
    tls.setScheme("https");
    peer.on("/tls", Answer::redirect(tls));
    // A chain of hops on the same origin: the first few are followed.
    const QByteArray hops[] = {"/hop1", "/hop2", "/hop3", "/hop4", "/hop5"};
    peer.on("/hop0", Answer::redirect(peer.url("/hop1")));
    // This builds the chain /hop1→/hop2→/hop3→/hop4→/hop5, and /hop5 has no answer.
    // hops[Network::maxRedirects] is a valid index only while maxRedirects is at most 4.
    for (int i = 0; i + 1 < 5; ++i) {
        peer.on(hops[i], Answer::redirect(peer.url(hops[i + 1].constData())));
    }

    EXPECT_EQ(send(peer.url("/same"), "GET").body, "fine");
    EXPECT_EQ(send(peer.url("/relative"), "GET").body, "fine");
    // Not followed: an error, or the redirect itself as the (unusable) answer.
    const auto refused = [&](const char* path) {
        try {
            return !send(peer.url(path), "GET").isSuccess();
        } catch (const NetworkError&) {
            return true;
        }
    };
    for (const char* path : {"/away", "/tls", "/hop0"}) EXPECT_TRUE(refused(path)) << path;
    // The other origin must never see a request.
    EXPECT_EQ(other.requests("/ok"), 0);
    // From /hop0, maxRedirects hops reach /hop{maxRedirects}. The next target, hops[maxRedirects],
    // must never be requested.
    EXPECT_EQ(peer.requests(hops[Network::maxRedirects]), 0);
}

TEST(NetworkRedirects, HttpsOnlyToHttpsPlainHttpOnlyHome) {
    const struct {
        const char* origin;
        const char* target;
        bool follows;
    } cases[] = {
        {"https://query1.example.test/v8", "https://query2.example.test/v8", true},
        {"https://query1.example.test/v8", "http://query1.example.test/v8", false},
        {"https://query1.example.test/v8", "http://127.0.0.1:8080/v8", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/b", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/b", false},
        {"http://127.0.0.1:8080/a", "https://127.0.0.1:8080/b", false},
        {"http://127.0.0.1/a", "http://127.0.0.1:80/b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Network::followsRedirect(QUrl(c.origin), QUrl(c.target)), c.follows)
            << c.origin << " -> " << c.target;
    }
}

TEST(Network, OneManagerPerThread) {
    // Repeated calls on one thread return the same manager.
    EXPECT_EQ(&Network::manager(), &Network::manager());
}

}  // namespace
}  // namespace holdara
