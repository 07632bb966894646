// How the desktop application's resident memory grows over many refreshes of
// both brokers: the real holdara (tray on the e2e StatusNotifierWatcher
// stand-in, panels as stored), the real keyring, the real web helper,
// holdara-sim on loopback. Each refresh is asked for over the session bus, as
// `holdara --refresh` asks, and ends when the application tells the widgets
// to reload; the next one is asked for after a short pause.
//
//   scripts/test-session.sh build/bench/refresh_growth [--warmup N]
//       [--refreshes N] [--pause MS] [--holdara PATH]
//       [--wrapper "heaptrack -o FILE"] [--smaps DIR]
//
// After the warm-up, VmRSS of the holdara process is read after every refresh.
// The report gives the growth per 100 refreshes from the first to the last
// reading and as the least-squares slope over all readings, each half on its
// own (a steady leak grows the same in both; settling shows in the first).
// --wrapper runs holdara under another program (a heap profiler); the
// holdara process is then found through the bus name it owns.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include "base/app_bus.h"
#include "base/widget_bus.h"
#include "process_lines.h"
#include "store/keyring_store.h"
#include "support/sim_process.h"
#include "support/sim_sign_in.h"

namespace {

using namespace holdara;
using Key = KeyringStore::Key;

constexpr int refreshTimeoutMs = 120'000;

QProcessEnvironment profileEnvironment(const QString& root, const QUrl& sim) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("HOLDARA_GROUP_DIR"), root + QStringLiteral("/group"));
    const QString base = sim.toString();
    env.insert(QStringLiteral("HOLDARA_PUBLIC_API_BASE"), base);
    env.insert(QStringLiteral("HOLDARA_FIDELITY_BASE"), base);
    env.insert(QStringLiteral("HOLDARA_CHART_BASES"),
               base + QStringLiteral(",") + base + QStringLiteral("/fallback"));
    env.insert(QStringLiteral("HOLDARA_DOWNLOAD_BASE"), base);
    env.insert(QStringLiteral("HOLDARA_WEBVIEW"),
               test::builtProgram(QStringLiteral("src/webview/holdara-webview")));
    return env;
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Counts the application's reload signals: one ends each refresh cycle.
class ReloadCounter : public QObject {
    Q_OBJECT

public:
    explicit ReloadCounter(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.connect(QString(), QLatin1String(WidgetBus::reloadPath),
                     QLatin1String(WidgetBus::reloadInterface),
                     QLatin1String(WidgetBus::reloadSignal), this, SLOT(reloaded()));
    }
    int count() const { return count_; }

public Q_SLOTS:
    void reloaded() { ++count_; }

private:
    QDBusConnection bus_;
    int count_ = 0;
};

// Runs the event loop until `done` holds or the time is up. It sleeps between
// events: a busy wait would take a core from the application measured.
template <typename Done>
bool spinUntil(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 holdaraPid(QDBusConnection& bus) {
    const auto reply = bus.interface()->servicePid(QString::fromLatin1(AppBus::service));
    return reply.isValid() ? qint64(reply.value()) : -1;
}

// VmRSS of `pid` in kB; -1 when it cannot be read.
double residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return -1;
}

void copyMemoryMap(qint64 pid, const QString& folder, const QString& name) {
    if (folder.isEmpty()) return;
    QFile map(QStringLiteral("/proc/%1/smaps").arg(pid));
    QFile out(folder + u'/' + name + QStringLiteral(".smaps"));
    if (map.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(map.readAll());
}

bool askForRefresh(QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(AppBus::service), QString::fromLatin1(AppBus::path),
        QString::fromLatin1(AppBus::interface), QStringLiteral("ActivateAction"));
    call << QString::fromLatin1(AppBus::refreshAction) << QVariantList() << QVariantMap();
    return bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

// Growth in MB per 100 refreshes: least-squares slope of readings[from, to).
double slopePer100(const std::vector<double>& kb, size_t from, size_t to) {
    const double n = double(to - from);
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = from; i < to; ++i) {
        const double x = double(i);
        sx += x;
        sy += kb[i];
        sxx += x * x;
        sxy += x * kb[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return slope * 100 / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Refreshes before measuring."),
                      QStringLiteral("n"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("refreshes"), QStringLiteral("Refreshes measured."),
                      QStringLiteral("n"), QStringLiteral("200")});
    parser.addOption({QStringLiteral("pause"), QStringLiteral("Milliseconds between refreshes."),
                      QStringLiteral("ms"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("holdara"),
                      QStringLiteral("The holdara to run (another build's, to compare)."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("smaps"),
                      QStringLiteral("A folder to copy holdara's memory map into, after the "
                                     "warm-up and at the end, to see which mappings grow."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("wrapper"),
                      QStringLiteral("A command line that runs holdara (e.g. a heap profiler)."),
                      QStringLiteral("command")});
    parser.process(app);
    const int warmup = std::max(0, parser.value(QStringLiteral("warmup")).toInt());
    const int measured = std::max(2, parser.value(QStringLiteral("refreshes")).toInt());
    const int pauseMs = std::max(0, parser.value(QStringLiteral("pause")).toInt());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "refresh_growth: no session bus; run it in scripts/test-session.sh\n");
        return 1;
    }
    if (bus.interface()->isServiceRegistered(QString::fromLatin1(AppBus::service))) {
        std::fprintf(stderr, "refresh_growth: another holdara owns the bus name\n");
        return 1;
    }

    QTemporaryDir root;
    test::SimProcess sim;
    const QProcessEnvironment env = profileEnvironment(root.path(), sim.baseUrl());
    KeyringSync::remove(Key::publicToken);
    KeyringSync::setData("demo-secret", Key::publicSecret);
    KeyringSync::setData(test::signedInCookies(sim.baseUrl()), Key::fidelityCookies);

    QProcess watcher;
    if (!startTrayWatcher(watcher, env)) {
        std::fprintf(stderr, "refresh_growth: the tray watcher stand-in did not start\n");
        return 1;
    }

    ReloadCounter reloads(bus);
    QProcess holdara;
    holdara.setProcessEnvironment(env);
    holdara.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString program = parser.isSet(QStringLiteral("holdara"))
                                ? parser.value(QStringLiteral("holdara"))
                                : test::builtProgram(QStringLiteral("src/app/holdara"));
    QStringList wrapper = QProcess::splitCommand(parser.value(QStringLiteral("wrapper")));
    if (wrapper.isEmpty()) {
        holdara.start(program, {});
    } else {
        const QString first = wrapper.takeFirst();
        holdara.start(first, wrapper << program);
    }
    qint64 pid = -1;
    spinUntil([&] { return (pid = holdaraPid(bus)) > 0; }, 60000);
    if (pid <= 0) {
        std::fprintf(stderr, "refresh_growth: holdara did not take its bus name\n");
        stop(holdara);
        return 1;
    }
    // The start-up refresh, if the application runs one, settles first.
    pause(3000);

    const int total = warmup + measured;
    const QString smaps = parser.value(QStringLiteral("smaps"));
    std::vector<double> kb;
    std::vector<double> seconds;
    QElapsedTimer wall;
    wall.start();
    double startKb = residentKb(pid);
    bool failed = false;
    for (int i = 0; i < total && !failed; ++i) {
        const int before = reloads.count();
        QElapsedTimer clock;
        clock.start();
        if (!askForRefresh(bus) ||
            !spinUntil([&] { return reloads.count() > before; }, refreshTimeoutMs)) {
            std::fprintf(stderr, "refresh_growth: refresh %d did not end\n", i + 1);
            failed = true;
            break;
        }
        seconds.push_back(double(clock.elapsed()) / 1000);
        if (pauseMs) pause(pauseMs);
        const double now = residentKb(pid);
        if (i + 1 == warmup) copyMemoryMap(pid, smaps, QStringLiteral("after-warmup"));
        if (i + 1 == total) copyMemoryMap(pid, smaps, QStringLiteral("end"));
        if (i + 1 == warmup) {
            std::printf("after %d warm-up refreshes: rss %.1f MB (at start %.1f MB)\n", warmup,
                        now / 1024, startKb / 1024);
        }
        if (i >= warmup) kb.push_back(now);
        if ((i + 1) % 50 == 0) {
            std::printf("  refresh %4d: rss %.1f MB\n", i + 1, now / 1024);
            std::fflush(stdout);
        }
    }
    const double wallSeconds = double(wall.elapsed()) / 1000;
    // Under a wrapper the process started is not holdara itself.
    ::kill(pid_t(pid), SIGTERM);
    if (!holdara.waitForFinished(60000)) stop(holdara);
    stop(watcher);
    KeyringSync::remove(Key::fidelityCookies);
    KeyringSync::remove(Key::publicSecret);
    KeyringSync::remove(Key::publicToken);
    if (failed || kb.size() < 2) return 1;

    std::sort(seconds.begin(), seconds.end());
    const size_t n = kb.size();
    std::printf("refreshes: %d warm-up + %zu measured, median %.2f s each, %.0f s in all\n", warmup,
                n, seconds[seconds.size() / 2], wallSeconds);
    std::printf("rss: %.1f MB after warm-up, %.1f MB at the end\n", kb.front() / 1024,
                kb.back() / 1024);
    std::printf("refresh_growth/end_to_end_mb_per_100    %.3f\n",
                (kb.back() - kb.front()) / 1024 / double(n - 1) * 100);
    std::printf("refresh_growth/slope_mb_per_100         %.3f\n", slopePer100(kb, 0, n));
    std::printf("refresh_growth/first_half_mb_per_100    %.3f\n", slopePer100(kb, 0, n / 2));
    std::printf("refresh_growth/second_half_mb_per_100   %.3f\n", slopePer100(kb, n / 2, n));
    return 0;
}

#include "refresh_growth.moc"
