// The widget host's main thread with 16 large widgets over two stored
// snapshots of 2,000 positions each: how late its event loop ran at worst
// while it placed them, then while 30 reload requests came 50 ms apart, each
// after the figures changed (what a refresh flood looks like), and the GUI
// thread's CPU time in each phase.
//
//   scripts/test-session.sh build/bench/widget_host_bench [positions]
#include <QGuiApplication>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>

#include "sample_portfolio.h"
#include "stall_meter.h"
#include "store/snapshot_store.h"
#include "store/widget_placements.h"
#include "support/temp_env.h"
#include "widgets/widget_host.h"

namespace {

using namespace holdara;

constexpr int widgetCount = 16;
constexpr int reloadRequests = 30;
constexpr int requestGapMs = 50;

void saveRound(int positions, int round) {
    SnapshotStore::save(samplePortfolio(BrokerKind::fidelity, positions, round));
    SnapshotStore::save(samplePortfolio(BrokerKind::publicBroker, positions, round));
}

// Runs the event loop for `ms`.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int positions = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    test::TempGroup group;
    test::TempConfigHome config;
    saveRound(positions, 0);
    QList<PlacedWidget> placements;
    for (int i = 0; i < widgetCount; ++i) {
        placements.append({i % 2 ? QStringLiteral("PublicPositionsWidget")
                                 : QStringLiteral("FidelityPositionsWidget"),
                           QStringLiteral("large"),
                           QPoint(20 + i % 4 * 60, 20 + i / 4 * 60),
                           {}});
    }
    WidgetPlacements::save(placements);
    std::printf("%d large widgets, %d positions per broker\n", widgetCount, positions);

    StallMeter mainThread;
    const auto report = [&mainThread](const char* phase) {
        std::printf(
            "%s: longest main-thread stall %.1f ms (its longest busy stretch %.1f ms CPU), "
            "GUI CPU %.0f ms\n",
            phase, mainThread.longestMs(), mainThread.longestCpuMs(), mainThread.cpuMs());
    };
    mainThread.start();
    widgets::WidgetHost host;
    host.start();
    runFor(3000);
    report("start");

    // The figures change on a thread of their own, as the application's refresh would.
    QThreadPool writer;
    writer.setMaxThreadCount(1);
    int sent = 0;
    QTimer requests;
    requests.setInterval(requestGapMs);
    QObject::connect(&requests, &QTimer::timeout, [&] {
        const int round = ++sent;
        QtConcurrent::run(&writer, [positions, round] {
            saveRound(positions, round);
        }).then(&host, [&host] { host.reloadAllTimelines(); });
        if (sent == reloadRequests) requests.stop();
    });
    const quint64 reloadsBefore = host.requestedReloads();
    mainThread.start();
    requests.start();
    runFor(reloadRequests * requestGapMs + 3000);
    mainThread.stop();
    std::printf("%d reload requests, %llu reloads\n", reloadRequests,
                qulonglong(host.requestedReloads() - reloadsBefore));
    report("reloads");
    writer.waitForDone();
    return 0;
}
