// Widget rendering speed and the host's memory.
//
// RenderLargeWidgetToPng: one large widget drawn and written as PNG, after a
// first rendering outside the timing (goal: under 30 ms at scale 1).
// HostResidentMemory: the resident set of holdara-widgets showing two placed
// widgets, read from /proc once they are drawn (goal: at most 60 MB).
// RenderStoredWidgetProcess: `holdara-widgets --render` of the large Public
// widget over a stored snapshot of N positions, process start to PNG written.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "sample_portfolio.h"
#include "store/snapshot_store.h"
#include "widgets/positions_provider.h"
#include "widgets/widget_renderer.h"

namespace {

using holdara::BrokerKind;
using namespace holdara::widgets;

// The view is built once outside the loop, and each iteration renders and PNG-encodes into a fresh
// in-memory buffer, so disk writes never enter the timing.
void RenderLargeWidgetToPng(benchmark::State& state) {
    WidgetRenderer renderer;
    // The provider's placeholder supplies the figures, so this benchmark reads no stored snapshot.
    const PositionsWidgetView view{PositionsProvider(BrokerKind::fidelity).placeholder(),
                                   WidgetFamily::Large};
    // This result is discarded; only the renderings inside the loop are timed.
    renderer.render(view);
    for (auto _ : state) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        renderer.render(view).save(&png, "PNG");
        // Consuming the encoded size keeps the render-and-encode work from being optimized away.
        benchmark::DoNotOptimize(png.data().size());
    }
}
BENCHMARK(RenderLargeWidgetToPng)->Unit(benchmark::kMillisecond);

// Reads the VmRSS line of the process status file, which is given in kB, and converts it to MB.
// For example, "VmRSS:   51200 kB" loses its 6-character label, is trimmed to "51200 kB", and its
// first word 51200 divided by 1024 gives 50. The result is -1 if the file cannot be opened or has
// no such line.
double residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return -1;
}

void HostResidentMemory(benchmark::State& state) {
    QTemporaryDir config;
    // The placements are written as an INI file under the temporary folder, which the launched
    // host is pointed at through XDG_CONFIG_HOME.
    QSettings placements(config.filePath(QStringLiteral("zelmor/HoldaraWidgets.conf")),
                         QSettings::IniFormat);
    placements.beginWriteArray(QStringLiteral("widgets"));
    const char* kinds[] = {"FidelityPositionsWidget", "PublicPositionsWidget"};
    for (int i = 0; i < 2; ++i) {
        placements.setArrayIndex(i);
        placements.setValue(QStringLiteral("kind"), QString::fromLatin1(kinds[i]));
        placements.setValue(QStringLiteral("family"), QStringLiteral("large"));
        // The two large widgets sit at x = 40 and x = 400, side by side on the same row.
        placements.setValue(QStringLiteral("x"), 40 + 360 * i);
        placements.setValue(QStringLiteral("y"), 40);
    }
    placements.endArray();
    // The file is flushed before the host process starts, so the host reads both entries.
    placements.sync();

    for (auto _ : state) {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // The offscreen platform is used only when there is no display; on a desktop session the
        // host draws on the real screen.
        if (!environment.contains(QStringLiteral("DISPLAY"))) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(HOLDARA_BINARY_DIR "/src/widgets/holdara-widgets"), {});
        if (!host.waitForStarted()) {
            state.SkipWithError("holdara-widgets did not start");
            return;
        }
        // The resident set is sampled once, after a fixed three seconds, which gives the host time
        // to start and draw its widgets.
        QThread::sleep(3);
        state.counters["rss_MB"] = residentMegabytes(host.processId());
        // The host is terminated and awaited so it does not outlive the benchmark.
        host.terminate();
        host.waitForFinished();
    }
}
// A single launch is measured, and results are reported in seconds because the fixed sleep
// dominates the run time.
BENCHMARK(HostResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

void RenderStoredWidgetProcess(benchmark::State& state) {
    QTemporaryDir group;
    // The variable is set only while saving, so the snapshot lands in the temporary folder; it is
    // then unset, and the child receives the folder through its own environment instead.
    qputenv("HOLDARA_GROUP_DIR", group.path().toUtf8());
    holdara::SnapshotStore::save(samplePortfolio(BrokerKind::publicBroker, int(state.range(0))));
    qunsetenv("HOLDARA_GROUP_DIR");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOLDARA_GROUP_DIR"), group.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess render;
        render.setProcessEnvironment(environment);
        render.start(QStringLiteral(HOLDARA_BINARY_DIR "/src/widgets/holdara-widgets"),
                     {QStringLiteral("--render"), QStringLiteral("PublicPositionsWidget"),
                      QStringLiteral("--family"), QStringLiteral("large"), QStringLiteral("--out"),
                      group.filePath(QStringLiteral("widget.png"))});
        // A run longer than 60 s or a nonzero exit code marks the benchmark as failed and stops
        // its remaining iterations.
        if (!render.waitForFinished(60000) || render.exitCode() != 0) {
            state.SkipWithError("holdara-widgets --render failed");
            return;
        }
    }
}
// Measures 3 and 20,000 positions, with five process launches each.
BENCHMARK(RenderStoredWidgetProcess)
    ->Arg(3)
    ->Arg(20000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Renderings need no display; the host started above uses the session's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This is unset right after QGuiApplication reads it, so the environment copied for the host
    // launched in HostResidentMemory does not inherit offscreen and still sees a display.
    qunsetenv("QT_QPA_PLATFORM");
    // This takes the benchmark's own flags from the command line before the registered benchmarks
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
