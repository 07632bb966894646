// The value history: recording a snapshot of 5,000 positions, reading a year
// of daily closes and a week of readings for a chart, and the longest stall
// of the main thread while the application records one (the write runs on
// the snapshots' worker thread).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "app/standard_services.h"
#include "store/history_series.h"
#include "store/history_store.h"

namespace {

using namespace holdara;

const QDateTime firstDay = QDateTime::fromString("2025-01-02T20:00:00Z", Qt::ISODate);

HistoryRecord largeRecord(const QDateTime& at) {
    HistoryRecord record{BrokerKind::publicBroker, at, 1e6, 1234.5, 5000.0, {}};
    record.holdings.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        record.holdings.append({QStringLiteral("Account %1").arg(i % 7),
                                QStringLiteral("S%1").arg(i), 10.0 + i, 100.0 * i});
    }
    return record;
}

PortfolioSnapshot largeSnapshot(const QDateTime& at) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::publicBroker;
    snapshot.status = SnapshotStatus::ok;
    snapshot.updatedAt = at;
    snapshot.totalValue = 1e6;
    for (int i = 0; i < 5000; ++i) {
        Position p;
        p.symbol = QStringLiteral("S%1").arg(i);
        p.quantity = 10 + i;
        p.marketValue = 100.0 * i;
        p.accountName = QStringLiteral("Account %1").arg(i % 7);
        snapshot.positions.append(p);
    }
    return snapshot;
}

void BM_RecordFiveThousandPositions(benchmark::State& state) {
    QTemporaryDir dir;
    const auto store = HistoryStore::open(dir.filePath(QStringLiteral("history.sqlite")));
    QDateTime at = firstDay;
    const HistoryRecord record = largeRecord(at);
    for (auto _ : state) {
        HistoryRecord next = record;
        next.at = at = at.addSecs(60);
        benchmark::DoNotOptimize(store->record(next, at));
    }
}
BENCHMARK(BM_RecordFiveThousandPositions)->Unit(benchmark::kMillisecond);

void BM_ReadAYearOfDailyCloses(benchmark::State& state) {
    QTemporaryDir dir;
    const auto store = HistoryStore::open(dir.filePath(QStringLiteral("history.sqlite")));
    // A year of weekdays, four records a day, as refreshes leave them.
    for (int day = 0; day < 365; ++day) {
        const QDateTime close = firstDay.addDays(day);
        if (close.date().dayOfWeek() > 5) continue;
        for (int hour = 3; hour >= 0; --hour) {
            const HistoryRecord record{BrokerKind::publicBroker,
                                       close.addSecs(-3600 * hour),
                                       1e5 + day,
                                       10,
                                       std::nullopt,
                                       {}};
            store->record(record, close);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->dailyCloses(BrokerKind::publicBroker));
    }
    state.counters["closes"] =
        double(store->dailyCloses(BrokerKind::publicBroker).value_or(QList<DailyClose>{}).size());
}
BENCHMARK(BM_ReadAYearOfDailyCloses)->Unit(benchmark::kMillisecond);

// A week of refreshes once a minute, day and night: the chart's week reads
// the last of each quarter hour.
void BM_ReadAWeekOfReadings(benchmark::State& state) {
    QTemporaryDir dir;
    const auto store = HistoryStore::open(dir.filePath(QStringLiteral("history.sqlite")));
    const QDateTime now = firstDay.addDays(7);
    for (QDateTime at = firstDay; at < now; at = at.addSecs(60)) {
        store->record({BrokerKind::publicBroker, at, 1e5, 10, std::nullopt, {}}, at);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            historySeries(*store, BrokerKind::publicBroker, HistoryRange::week, now));
    }
    state.counters["points"] =
        double(historySeries(*store, BrokerKind::publicBroker, HistoryRange::week, now).size());
}
BENCHMARK(BM_ReadAWeekOfReadings)->Unit(benchmark::kMillisecond);

// The main thread ticks every millisecond while the application records a
// 5,000-position snapshot; the longest gap between ticks is the stall.
void BM_MainThreadWhileRecording(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("HOLDARA_GROUP_DIR", dir.path().toUtf8());
    SqlValueHistory history;
    QDateTime at = firstDay;
    double longest = 0;
    for (auto _ : state) {
        at = at.addSecs(60);
        PortfolioSnapshot snapshot = largeSnapshot(at);
        QElapsedTimer sinceTick;
        double worst = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        tick.start();
        history.record(std::move(snapshot));
        // The read after it waits for the write on the same thread.
        bool read = false;
        auto task = history.closingTotals(BrokerKind::publicBroker, 1);
        task.then([&read](const QList<double>&) { read = true; });
        while (!read) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, worst);
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_MainThreadWhileRecording)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
