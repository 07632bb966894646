/*
 * Exercises Network against a simulated server process. Each test builds a URL on the SimProcess
 * base address, sends one request through Network::request and Network::send, and runs the
 * returned task to its end with runTask. An HTTP error status comes back as an HttpResponse to
 * inspect. A refused connection or a stalled server comes back as a thrown NetworkError, and
 * isTimeout tells those two apart. When a sink device is given, the body goes to the sink instead
 * of HttpResponse::body.
 */
#include "app/network.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTcpServer>

#include "support/run_task.h"
#include "support/sim_process.h"

namespace holdara {
namespace {

using test::runTask;

// Keeps the simulator's scheme, host and port and replaces only the path.
QUrl at(const test::SimProcess& sim, const char* path) {
    QUrl url = sim.baseUrl();
    url.setPath(QString::fromLatin1(path));
    return url;
}

HttpResponse send(const QUrl& url, const char* verb, QIODevice* sink = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QNetworkRequest request = Network::request(url, timeout);
    request.setRawHeader("User-Agent", "Holdara/" HOLDARA_VERSION);
    // runTask drives the coroutine to its end on this thread, so a NetworkError from send surfaces
    // here as an ordinary exception for the tests to catch.
    return runTask(Network::send(request, verb, {}, sink));
}

TEST(Network, StatusesComeBackAsAnswers) {
    // The manifest-missing switch makes the simulator answer with 404; the status and body still
    // arrive as a response with isSuccess false, not as a throw.
    test::SimProcess sim({QStringLiteral("manifest-missing")});
    const HttpResponse missing = send(at(sim, "/downloads/latest/Holdara.json"), "GET");
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.isSuccess());
    EXPECT_EQ(missing.body, "Not found\n");
}

TEST(Network, HeadGivesHeadersAndSinkGetsTheBody) {
    test::SimProcess sim;
    const HttpResponse head = send(at(sim, "/downloads/latest/Holdara.zip"), "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_EQ(head.header("last-modified"), "Tue, 15 Dec 2026 18:00:00 GMT");
    EXPECT_FALSE(head.header("ETag").isEmpty());

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const HttpResponse get = send(at(sim, "/downloads/latest/Holdara.zip"), "GET", &sink);
    EXPECT_EQ(get.status, 200);
    EXPECT_TRUE(get.body.isEmpty());
    // With a sink the body streams there and body stays empty, so the sink's byte count must equal
    // the Content-Length that HEAD reported for the same file.
    EXPECT_EQ(QByteArray::number(sink.data().size()), head.header("Content-Length"));
    EXPECT_TRUE(sink.data().startsWith("PK"));
}

TEST(Network, NoServerIsATransportErrorNotATimeout) {
    // A port that was free a moment ago.
    QTcpServer probe;
    // Binding and then closing leaves a local port with nothing listening, so the connect is
    // refused at once instead of waiting out the ten-second default.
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
    // The download-silent switch makes the simulator never answer, so only the 300 ms timeout
    // passed through Network::request can end the request.
    test::SimProcess sim({QStringLiteral("download-silent")});
    try {
        send(at(sim, "/downloads/latest/Holdara.json"), "GET", nullptr,
             std::chrono::milliseconds(300));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
        EXPECT_EQ(e.description(), "The request timed out.");
    }
}

TEST(Network, OneManagerPerThread) {
    // Two calls on one thread yield the same object.
    EXPECT_EQ(&Network::manager(), &Network::manager());
}

}  // namespace
}  // namespace holdara
