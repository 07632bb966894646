// How late the main thread's event loop runs while AppState::refreshAll()
// refreshes both brokers, as in the application: the standard services, the
// real keyring, the real web helper, holdara-sim on loopback. The simulated
// Fidelity page loads the largest generated capture the page hook keeps (60
// answers of almost 1.5 MB: a context answer, 58 position answers and one
// answer of 60 holdings without a day change, which are then quoted).
//
//   scripts/test-session.sh build/bench/refresh_latency [runs]
//
// A 1 ms precise timer ticks on the main thread during each refresh; a tick's
// lateness is its distance from the previous tick minus the interval. Each run
// prints the longest stall, the 99th percentile, the number over 16 ms (one
// frame at 60 Hz) and when, from the refresh's start, the stalls over 16 ms
// began, with the CPU time the main thread itself used meanwhile (on a busy
// machine a stall with little CPU time is the scheduler's, not this program's).
// The first run starts the web helper and loads the page; later runs
// read the page already open, as the refresh timer's later cycles do.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/app_state.h"
#include "app/broker_adapters.h"
#include "capture_parse/capture_generator.h"
#include "store/keyring_store.h"
#include "support/sim_process.h"
#include "support/sim_sign_in.h"

namespace {

using namespace holdara;
using Key = KeyringStore::Key;

constexpr int hookMaxAnswers = 60;
constexpr size_t hookMaxLength = 1'500'000;
constexpr int quotedSymbols = 60;
constexpr double frameMs = 16;

// "QXAA", "QXAB", ...: symbols no generated answer uses.
QString quotedSymbol(int index) {
    return QStringLiteral("QX") + QChar(u'A' + index / 26) + QChar(u'A' + index % 26);
}

// One account's holdings without a day change: the chart API fills them.
std::string quotedAnswer() {
    std::string answer = R"({"portfolioDetail":{"accountDetails":[{"acctNum":"X100001",)"
                         R"("positionDetails":[)";
    for (int i = 0; i < quotedSymbols; ++i) {
        if (i) answer += ',';
        answer += R"({"symbol":")" + quotedSymbol(i).toStdString() +
                  R"(","quantity":2,"lastPrice":50,"marketVal":100,)"
                  R"("securityDescription":"Quoted Holding"})";
    }
    return answer + "]}]}}";
}

// Writes the answers the simulated page loads; false when one would not fit the hook.
bool writeAnswers(const QString& folder) {
    // Each answer ends with the account that passes the size asked for: ask a little less.
    const auto capture = bench::generateCapture(hookMaxAnswers - 1, hookMaxLength - 20'000);
    std::vector<std::string> answers = capture.answers;
    answers.push_back(quotedAnswer());
    size_t total = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].size() > hookMaxLength) return false;
        QFile file(QDir(folder).filePath(QStringLiteral("%1.json").arg(i, 3, 10, QChar(u'0'))));
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(answers[i].data(), qint64(answers[i].size()));
        total += answers[i].size();
    }
    std::printf("capture: %zu answers, %.1f MB\n", answers.size(), double(total) / 1e6);
    return true;
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The event loop's lateness, tick by tick.
class LatencyProbe {
public:
    LatencyProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            lateness_.push_back(double(now - last_) / 1e6 - 1);
            started_.push_back(double(last_) / 1e9);
            cpuMs_.push_back(double(cpu - lastCpu_) / 1e6);
            last_ = now;
            lastCpu_ = cpu;
        });
    }
    void start() {
        lateness_.clear();
        started_.clear();
        cpuMs_.clear();
        clock_.start();
        last_ = 0;
        lastCpu_ = threadCpuNs();
        timer_.start();
    }
    void stop() { timer_.stop(); }

    void report(int run, double seconds) const {
        std::vector<double> sorted = lateness_;
        std::sort(sorted.begin(), sorted.end());
        const double longest = sorted.empty() ? 0 : sorted.back();
        const double p99 = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
        const auto over =
            std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > frameMs; });
        std::printf(
            "run %d: refresh %.2f s, %zu ticks, longest stall %.1f ms, p99 %.2f ms, "
            "over 16 ms: %ld\n",
            run, seconds, sorted.size(), longest, p99, long(over));
        for (size_t i = 0; i < lateness_.size(); ++i) {
            if (lateness_[i] > frameMs) {
                std::printf("    stall %.1f ms from %.3f s (main thread CPU %.1f ms)\n",
                            lateness_[i], started_[i], cpuMs_[i]);
            }
        }
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    std::vector<double> lateness_;
    std::vector<double> started_;
    std::vector<double> cpuMs_;
};

void pointAt(const QUrl& sim) {
    const QByteArray base = sim.toString().toUtf8();
    qputenv("HOLDARA_PUBLIC_API_BASE", base);
    qputenv("HOLDARA_FIDELITY_BASE", base);
    qputenv("HOLDARA_CHART_BASES", base + "," + base + "/fallback");
    qputenv("HOLDARA_DOWNLOAD_BASE", base);
    qputenv("HOLDARA_WEBVIEW", HOLDARA_BINARY_DIR "/src/webview/holdara-webview");
}

void describe(const AppState& state) {
    const PortfolioSnapshot& fidelity = state.fidelitySnapshot();
    int quoted = 0;
    for (const Position& p : fidelity.positions) {
        quoted += p.symbol.startsWith(QLatin1String("QX")) && p.dayChangePercent != 0;
    }
    std::printf("    Fidelity %s, %lld positions, %d quoted; Public %s, %lld positions\n",
                rawValue(fidelity.status).data(), qint64(fidelity.positions.size()), quoted,
                rawValue(state.publicSnapshot().status).data(),
                qint64(state.publicSnapshot().positions.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    QTemporaryDir answers;
    QTemporaryDir group;
    if (!answers.isValid() || !group.isValid() || !writeAnswers(answers.path())) {
        std::fprintf(stderr, "refresh_latency: cannot write the generated answers\n");
        return 1;
    }
    qputenv("HOLDARA_GROUP_DIR", group.path().toUtf8());
    test::SimProcess sim({}, {QStringLiteral("--fidelity-answers"), answers.path()});
    pointAt(sim.baseUrl());

    KeyringSync::remove(Key::publicToken);
    KeyringSync::setData("demo-secret", Key::publicSecret);
    KeyringSync::setData(test::signedInCookies(sim.baseUrl()), Key::fidelityCookies);

    AppState::Options options;
    options.manageLoginItem = false;
    AppState state(standardAppServices(), options);
    LatencyProbe probe;
    for (int run = 1; run <= runs; ++run) {
        QEventLoop loop;
        auto refresh = [&]() -> QCoro::Task<void> {
            co_await state.refreshAll();
            loop.quit();
        };
        QElapsedTimer clock;
        clock.start();
        probe.start();
        auto task = refresh();
        if (!task.isReady()) loop.exec();
        probe.stop();
        probe.report(run, double(clock.elapsed()) / 1000);
        describe(state);
    }
    KeyringSync::remove(Key::fidelityCookies);
    KeyringSync::remove(Key::publicSecret);
    KeyringSync::remove(Key::publicToken);
    return 0;
}
