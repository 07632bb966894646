// How long filling the day changes of N symbols takes when every chart answer
// comes 300 ms late (holdara-sim --scenario chart-delayed). One request after
// another would take N x 300 ms; concurrent requests take a few round trips.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>

#include "quotes/market_quotes.h"

namespace {

using namespace holdara;

// Starts the simulator and returns the first line it prints as its base address, because the port
// is passed as 0 and so is not known in advance. The result is an empty URL if the process does
// not start within 10 s or if any wait for output runs 10 s without data.
QUrl startSim(QProcess& sim) {
    sim.start(QStringLiteral(HOLDARA_BINARY_DIR "/src/sim/holdara-sim"),
              {"--port", "0", "--scenario", "chart-delayed"});
    if (!sim.waitForStarted(10000)) return {};
    // The loop waits until a whole line has arrived, because output can come in pieces.
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(10000)) return {};
    }
    return QUrl(QString::fromUtf8(sim.readLine()).trimmed());
}

// Builds `count` holdings named SYM0, SYM1, … with no day change set, so each one needs a chart
// answer.
QList<Position> holdings(int count) {
    QList<Position> list;
    for (int i = 0; i < count; ++i) {
        Position p;
        p.symbol = QStringLiteral("SYM%1").arg(i);
        p.quantity = 1;
        p.marketValue = 100;
        list.append(p);
    }
    return list;
}

void fillDayChanges(benchmark::State& state) {
    QProcess sim;
    const QUrl base = startSim(sim);
    if (base.isEmpty()) {
        state.SkipWithError("holdara-sim did not start");
        return;
    }
    QUrl fallback = base;
    // setPath replaces the path, so the second chart host is the simulator's /fallback on the same
    // port.
    fallback.setPath(QStringLiteral("/fallback"));
    const MarketQuotes::Hosts hosts{{base, fallback}};
    const QList<Position> positions = holdings(int(state.range(0)));

    // Each iteration runs one fill in a fresh event loop. The coroutine runs until its first
    // suspension, then loop.exec() serves the network replies until the lambda quits the loop.
    for (auto _ : state) {
        QEventLoop loop;
        qsizetype filled = 0;
        auto run = [&]() -> QCoro::Task<void> {
            auto filling = MarketQuotes::fillDayChanges(positions, hosts);
            const QList<Position> result = co_await filling;
            // Counts the holdings whose day change came back nonzero; for Arg(20) this is at most
            // 20.
            for (const Position& p : result) filled += p.dayChangePercent != 0;
            loop.quit();
        };
        // `task` keeps the coroutine alive until the loop has ended.
        auto task = run();
        loop.exec();
        benchmark::DoNotOptimize(filled);
    }
    sim.kill();
    sim.waitForFinished();
}

// Real time is measured because the time is spent waiting on the 300 ms replies, not on the CPU.
// With a sequential fetch, Arg(20) would take about 6 s per iteration.
BENCHMARK(fillDayChanges)
    ->Arg(1)
    ->Arg(6)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
