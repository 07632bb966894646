// How fast holdara-search answers over the session bus with 10,000 positions
// per broker stored: a first search after a snapshot changed (read, decode,
// index), later searches, result texts, an outsized term, an empty term list
// and KRunner's match. Run it inside scripts/test-session.sh.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "search/gnome_search_adaptor.h"
#include "search/krunner_adaptor.h"
#include "search/search_service.h"
#include "store/snapshot_store.h"

namespace {

using namespace holdara;

constexpr int positionCount = 10000;

// Builds 10,000 positions per broker, S0 to S9999 named "Growth Fund 0" and so on, spread over
// accounts A0 to A2. The total is taken from the caller, not summed from the positions, and health
// is set to current as of one minute ago.
PortfolioSnapshot largeSnapshot(BrokerKind broker, double total) {
    PortfolioSnapshot snapshot;
    snapshot.broker = broker;
    snapshot.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    snapshot.totalValue = total;
    snapshot.health = SnapshotHealth{HealthState::current, snapshot.updatedAt, {}, {}};
    for (int i = 0; i < positionCount; ++i) {
        const double value = 100.0 + i;
        // The braced values fill Position's members in their declared order.
        snapshot.positions.append(
            {QStringLiteral("S%1").arg(i), QStringLiteral("Growth Fund %1").arg(i), 1, value, value,
             1, 1, QStringLiteral("A%1").arg(i % 3), QStringLiteral("Account %1").arg(i % 3)});
    }
    return snapshot;
}

// Makes a blocking call on the session bus to the search service with a 5 s limit. A timeout or a
// missing service comes back as an error message, which expectReply turns into a skipped
// benchmark.
QDBusMessage call(const char* interface, const char* method, const QVariantList& arguments) {
    auto message =
        QDBusMessage::createMethodCall(QString::fromLatin1(search::SearchService::service),
                                       QString::fromLatin1(search::SearchService::path),
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

QDBusMessage initial(const QStringList& terms) {
    // The term list is passed as one argument, an array of strings, not as one argument per term.
    return call("org.gnome.Shell.SearchProvider2", "GetInitialResultSet", {terms});
}

void expectReply(benchmark::State& state, const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage) {
        state.SkipWithError(qPrintable(reply.errorMessage()));
    }
}

// The save is paused out of the timing, so each timed call measures only the provider's work after
// the stored snapshot was rewritten.
void searchAfterChange(benchmark::State& state) {
    const PortfolioSnapshot snapshot = largeSnapshot(BrokerKind::fidelity, 5e6);
    for (auto _ : state) {
        state.PauseTiming();
        SnapshotStore::save(snapshot);
        state.ResumeTiming();
        expectReply(state, initial({QStringLiteral("growth")}));
    }
}
BENCHMARK(searchAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void searchTerms(benchmark::State& state, QStringList terms) {
    for (auto _ : state) expectReply(state, initial(terms));
}
BENCHMARK_CAPTURE(searchTerms, common_word, QStringList{"growth"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Asks for the last generated symbol, S9999, written in lower case.
BENCHMARK_CAPTURE(searchTerms, symbol, QStringList{"s9999"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(searchTerms, term_of_10000_characters, QStringList{QString(10000, u'g')})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(searchTerms, empty_term_list, QStringList{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void resultMetas(benchmark::State& state) {
    // The identifiers are fetched once, before the timed loop. The "results" counter reports how
    // many are sent in each GetResultMetas call.
    const QStringList identifiers =
        initial({QStringLiteral("growth")}).arguments().value(0).toStringList();
    for (auto _ : state) {
        expectReply(state,
                    call("org.gnome.Shell.SearchProvider2", "GetResultMetas", {identifiers}));
    }
    state.counters["results"] = double(identifiers.size());
}
BENCHMARK(resultMetas)->Unit(benchmark::kMillisecond)->UseRealTime();

void krunnerMatch(benchmark::State& state) {
    // KRunner's Match takes the whole query as a single string, unlike the GNOME term list.
    for (auto _ : state)
        expectReply(state, call("org.kde.krunner1", "Match", {QStringLiteral("growth fund")}));
}
BENCHMARK(krunnerMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    search::GnomeSearchAdaptor::registerTypes();
    search::KRunnerAdaptor::registerTypes();
    QTemporaryDir group;
    // The variable is set before the provider starts, so the child inherits it and reads the same
    // store that SnapshotStore::save writes here.
    qputenv("HOLDARA_GROUP_DIR", group.filePath(QStringLiteral("group")).toUtf8());
    SnapshotStore::save(largeSnapshot(BrokerKind::fidelity, 5e6));
    SnapshotStore::save(largeSnapshot(BrokerKind::publicBroker, 4e6));

    QProcess provider;
    provider.setProcessChannelMode(QProcess::ForwardedChannels);
    provider.start(QStringLiteral(HOLDARA_BINARY_DIR "/src/search/holdara-search"), {});
    const QString name = QString::fromLatin1(search::SearchService::service);
    QElapsedTimer waited;
    waited.start();
    // Polls for the bus name for at most 10 s, and stops early if the provider has already exited.
    // processEvents returns as soon as no events are pending, so this loop does not sleep.
    while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value()) {
        if (waited.elapsed() > 10000 || provider.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "holdara-search did not come up on the session bus\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stops the provider only after every benchmark has run.
    provider.terminate();
    provider.waitForFinished(5000);
    return 0;
}
