// The main thread while the Public client reads one portfolio answer of
// 200,000 positions (about 15 MB, under the 32 MB cap) from a loopback peer,
// and the snapshot that comes of it: how late the event loop ran at worst,
// the process's peak memory, the positions kept and the stored file's size.
//
//   scripts/test-session.sh build/bench/public_positions_bench [positions]
//
// The peer serves from a thread of its own: what the main thread does is the
// client's work alone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

#include "publicapi/public_client.h"
#include "stall_meter.h"
#include "store/snapshot_store.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/temp_env.h"

namespace {

using namespace holdara;

// Builds one portfolio body as JSON text: each position has symbol S0, S1, … and quantity 2, and
// its last price cycles through 1 to 500 (i = 0 and i = 500 both give 1), so the body grows by
// about 80 bytes a position, which the reserve anticipates.
QByteArray portfolioAnswer(int positions) {
    QByteArray answer = R"({"accountType":"BROKERAGE","cash":10,"positions":[)";
    answer.reserve(qsizetype(positions) * 80);
    for (int i = 0; i < positions; ++i) {
        // A comma goes before every element but the first, so the array stays valid; zero
        // positions leaves an empty array.
        if (i) answer += ',';
        answer += R"({"instrument":{"symbol":"S)" + QByteArray::number(i) +
                  R"("},"quantity":2,"lastPrice":{"lastPrice":)" + QByteArray::number(i % 500 + 1) +
                  R"(},"positionDailyGain":{"gainValue":1}})";
    }
    return answer + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0, which serves an empty portfolio.
    const int positions = argc > 1 ? QByteArray(argv[1]).toInt() : 200'000;
    holdara::test::TempGroup group;

    using Answer = test::HostilePeer::Answer;
    const QByteArray answer = portfolioAnswer(positions);
    // The peer is made, used and destroyed on this thread alone, so its serving never runs on the
    // main thread being measured.
    QThread peerThread;
    peerThread.start();
    QObject peerHome;
    peerHome.moveToThread(&peerThread);
    std::unique_ptr<test::HostilePeer> peer;
    // Runs work on the peer thread through the object moved there, and blocks until it has
    // finished; it is called only from the main thread.
    const auto onPeerThread = [&peerHome](const std::function<void()>& work) {
        QMetaObject::invokeMethod(&peerHome, work, Qt::BlockingQueuedConnection);
    };
    onPeerThread([&] {
        peer = std::make_unique<test::HostilePeer>();
        peer->on("/userapiauthservice/personal/access-tokens",
                 Answer::fixed(R"({"accessToken":"bench"})"));
        peer->on("/userapigateway/trading/account",
                 Answer::fixed(R"({"accounts":[{"accountId":"A1","accountType":"BROKERAGE"}]})"));
        // The portfolio path comes from the client's own URL builder, so the peer answers exactly
        // what the client asks for.
        peer->on(PublicClient::portfolioURL(peer->baseUrl(), QStringLiteral("A1")).path().toUtf8(),
                 Answer::fixed(answer));
    });
    std::printf("answer: %d positions, %.1f MB\n", positions, double(answer.size()) / 1e6);

    // The meter starts right before the fetch and its elapsed time is read before it stops, so the
    // figures cover the fetch alone.
    StallMeter mainThread;
    test::resetPeakMemory();
    const qint64 before = test::residentMemoryMB();
    mainThread.start();
    const PublicClient::Endpoint endpoint{peer->baseUrl(), std::chrono::seconds(60)};
    // The 120-second wait gives the task room beyond the endpoint's 60-second timeout.
    const PortfolioSnapshot snapshot =
        test::runTask(PublicClient::fetchSnapshot(QStringLiteral("bench"), endpoint, std::nullopt),
                      std::chrono::seconds(120));
    const double fetchSeconds = mainThread.elapsedSeconds();
    mainThread.stop();
    std::printf(
        "fetch: %.2f s, longest main-thread stall %.1f ms (its longest busy stretch %.1f ms "
        "CPU), peak %lld MB (from %lld MB)\n",
        fetchSeconds, mainThread.longestMs(), mainThread.longestCpuMs(), test::peakMemoryMB(),
        before);
    std::printf("snapshot: %lld positions, message: %s\n", qlonglong(snapshot.positions.size()),
                qPrintable(snapshot.message.value_or(QStringLiteral("none"))));

    QElapsedTimer saving;
    saving.start();
    SnapshotStore::save(snapshot);
    const QString file = *SnapshotStore::filePath(BrokerKind::publicBroker);
    std::printf("save (on its own thread in the app): %.2f s, file %.1f MB (limit %.0f MB)\n",
                double(saving.nsecsElapsed()) / 1e9, double(QFileInfo(file).size()) / 1e6,
                double(SnapshotStore::maxFileBytes) / 1e6);
    QElapsedTimer loading;
    loading.start();
    const auto loaded = SnapshotStore::load(BrokerKind::publicBroker);
    // A failed load prints -1 positions.
    std::printf("load: %.2f s, %lld positions, peak %lld MB\n",
                double(loading.nsecsElapsed()) / 1e9,
                qlonglong(loaded ? loaded->positions.size() : -1), test::peakMemoryMB());
    // The peer is released on its own thread before that thread quits and is joined.
    onPeerThread([&peer] { peer.reset(); });
    peerThread.quit();
    peerThread.wait();
    return 0;
}
