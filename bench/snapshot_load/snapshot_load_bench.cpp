// Reading a stored snapshot back, as the application does at start: the
// file of one broker with 2,000 and 20,000 positions (the most kept),
// decoded, bounded and, for Fidelity, cleaned.
//
//   build/bench/snapshot_load_bench
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "fidelity/fidelity_cleanup.h"
#include "sample_portfolio.h"
#include "store/snapshot_store.h"

namespace {

using namespace holdara;

void BM_LoadStoredSnapshot(benchmark::State& state) {
    QTemporaryDir group;
    qputenv("HOLDARA_GROUP_DIR", group.path().toUtf8());
    SnapshotStore::save(samplePortfolio(BrokerKind::fidelity, int(state.range(0))));
    for (auto _ : state) {
        auto loaded = SnapshotStore::load(BrokerKind::fidelity);
        benchmark::DoNotOptimize(loaded);
    }
    qunsetenv("HOLDARA_GROUP_DIR");
}
BENCHMARK(BM_LoadStoredSnapshot)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_CleanLoadedFidelitySnapshot(benchmark::State& state) {
    const PortfolioSnapshot loaded = samplePortfolio(BrokerKind::fidelity, int(state.range(0)));
    for (auto _ : state) {
        auto cleaned = cleanedFidelitySnapshot(loaded);
        benchmark::DoNotOptimize(cleaned);
    }
}
BENCHMARK(BM_CleanLoadedFidelitySnapshot)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
