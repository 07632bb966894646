// Reports the desktop application's start-up and idle costs; run it inside
// scripts/test-session.sh (it needs a session bus and a display):
//   - process start to tray item registered (the real holdara, with the e2e
//     StatusNotifierWatcher stand-in as the tray host), with nothing stored
//     and with 20,000 stored positions per broker (the most kept);
//   - resident memory of that holdara after a few idle seconds, with the
//     drop-down hidden and no panel open (and once with 20,000 positions and
//     both panels open, as they are by default); the refresh at start fails
//     against the closed port;
//   - a tray Activate to the drop-down's first frame, first opening included,
//     each in fresh processes: Qt Quick on OpenGL and on its own software
//     renderer, with nothing ready at the click or prepared ahead of it (as
//     the application does when idle after start: its QML loaded and
//     compiled), and the application's own choice of renderer; with the
//     resident memory before and after.
// Remote hosts point at a closed loopback port, so nothing leaves the machine.
// `desktop_bench --program PATH` measures the process of another build (the
// commit before a change) beside this one, run by run.
// `desktop_bench --store-only DIR N` only writes a profile of N positions per
// broker under DIR (home/, group/), to profile the program by hand.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/broker_adapters.h"
#include "process_lines.h"
#include "sample_portfolio.h"
#include "store/snapshot_store.h"
#include "ui/desktop_shell.h"
#include "ui/quick_renderer.h"

Q_IMPORT_QML_PLUGIN(Holdara_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

namespace {

constexpr int runs = 5;
const QString closedPort = QStringLiteral("http://127.0.0.1:9");

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A throw-away profile with every remote host on a closed loopback port.
QProcessEnvironment profileEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/home/.cache"));
    env.insert(QStringLiteral("HOLDARA_GROUP_DIR"), root + QStringLiteral("/group"));
    for (const char* name : {"HOLDARA_PUBLIC_API_BASE", "HOLDARA_FIDELITY_BASE",
                             "HOLDARA_CHART_BASES", "HOLDARA_DOWNLOAD_BASE"}) {
        env.insert(QString::fromLatin1(name), closedPort);
    }
    return env;
}

// A field of /proc/PID/smaps_rollup ("Rss", "Pss", "Private_Dirty") in MB.
double memoryMegabytes(qint64 pid, const QByteArray& field) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

double residentMegabytes(qint64 pid) {
    return memoryMegabytes(pid, "Rss");
}

void stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Each broker's snapshot of `positions` rows, stored in the profile's group folder.
void storePositions(const QString& root, int positions) {
    qputenv("HOLDARA_GROUP_DIR", (root + QStringLiteral("/group")).toUtf8());
    for (const auto broker : {holdara::BrokerKind::fidelity, holdara::BrokerKind::publicBroker}) {
        holdara::SnapshotStore::save(samplePortfolio(broker, positions));
    }
    qunsetenv("HOLDARA_GROUP_DIR");
}

// The panels stay closed at start, as the user may choose.
void keepPanelsClosed(const QString& root) {
    const QString folder = root + QStringLiteral("/home/.config/zelmor");
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/Holdara.conf"));
    if (settings.open(QIODevice::WriteOnly)) settings.write("[General]\nshowDesktopPanels=false\n");
}

// Start to registration, then idle memory, of the real program.
void measureProcess(const QString& program, int storedPositions, bool panelsOpen) {
    std::vector<double> startMs;
    std::vector<double> rssMb;
    // Resident memory counts the pages of Qt's libraries it has touched,
    // which other Qt programs share; PSS splits those among their users and
    // private dirty memory is this process's own.
    std::vector<double> pssMb;
    std::vector<double> dirtyMb;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir root;
        const QProcessEnvironment env = profileEnvironment(root.path());
        if (storedPositions > 0) storePositions(root.path(), storedPositions);
        if (!panelsOpen) keepPanelsClosed(root.path());
        QProcess watcher;
        if (!startTrayWatcher(watcher, env)) {
            std::fprintf(stderr, "the watcher stand-in did not start\n");
            return;
        }

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        app.start(program, {});
        const bool registered = waitForLine(watcher, 10000);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (registered) {
            startMs.push_back(elapsed);
            QThread::sleep(3);
            rssMb.push_back(residentMegabytes(app.processId()));
            pssMb.push_back(memoryMegabytes(app.processId(), "Pss"));
            dirtyMb.push_back(memoryMegabytes(app.processId(), "Private_Dirty"));
        }
        stop(app);
        stop(watcher);
        if (!registered) {
            std::fprintf(stderr, "holdara registered no tray item\n");
            return;
        }
    }
    std::printf("desktop/stored_positions_per_broker     %d%s  %s\n", storedPositions,
                panelsOpen ? "  (both panels open at start)" : "", qPrintable(program));
    std::printf("desktop/start_to_tray_item_registered  median %.1f ms  min %.1f ms  (%d runs)\n",
                median(startMs), *std::min_element(startMs.begin(), startMs.end()), runs);
    std::printf("desktop/idle_rss_dropdown_hidden        median %.1f MB  max %.1f MB  (%d runs)\n",
                median(rssMb), *std::max_element(rssMb.begin(), rssMb.end()), runs);
    std::printf("desktop/idle_pss_dropdown_hidden        median %.1f MB  private dirty %.1f MB\n",
                median(pssMb), median(dirtyMb));
}

// One fresh process's drop-down: the renderer the application picks (or the
// one QT_QUICK_BACKEND names), the window made ahead or not, then the state
// left to settle; prints the first Activate-to-frame time, the median of the
// later ones and the resident memory before and after the first showing.
int firstFrameChild(bool prepared) {
    QTemporaryDir root;
    const QProcessEnvironment env = profileEnvironment(root.path());
    for (const QString& key : env.keys()) qputenv(qPrintable(key), env.value(key).toUtf8());

    holdara::ui::chooseQuickRenderer();
    holdara::AppState state(holdara::standardAppServices({.fidelityWebSession = false}));
    holdara::ui::DesktopShell shell(state);
    holdara::ui::DropDown& dropDown = shell.dropDown();
    // The panels are measured on their own; here only the drop-down counts.
    state.setPanelVisible(holdara::BrokerKind::publicBroker, false);
    state.setPanelVisible(holdara::BrokerKind::fidelity, false);
    if (prepared) dropDown.prepare();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double idleRss = residentMegabytes(QCoreApplication::applicationPid());

    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer clock;
        bool presented = false;
        auto connection = QObject::connect(&dropDown, &holdara::ui::DropDown::presented,
                                           [&] { presented = true; });
        clock.start();
        dropDown.show(std::nullopt);
        while (!presented && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
        dropDown.hide();
        QCoreApplication::processEvents();
    }
    const double first = times.front();
    times.erase(times.begin());
    std::printf("%.1f %.1f %.1f %.1f\n", first, median(times), idleRss,
                residentMegabytes(QCoreApplication::applicationPid()));
    return 0;
}

// Activate to the drop-down's first frame, first opening included, in fresh
// processes: with Qt Quick on OpenGL (Mesa's software renderer where there is
// no GPU, as under Xvfb) and on its own software renderer, the window made at
// the click or ahead of it.
void measureDropDown() {
    struct Variant {
        const char* name;
        const char* backend;  // QT_QUICK_BACKEND; empty: the application's choice
        bool prepared;
    };
    const Variant variants[] = {{"opengl_made_at_click", "rhi", false},
                                {"opengl_made_ahead", "rhi", true},
                                {"software_made_at_click", "software", false},
                                {"software_made_ahead", "software", true},
                                {"application_choice_made_ahead", "", true}};
    for (const Variant& variant : variants) {
        std::vector<double> first, later, idleRss, shownRss;
        for (int i = 0; i < 3; ++i) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("QT_QUICK_BACKEND"));
            if (*variant.backend) {
                env.insert(QStringLiteral("QT_QUICK_BACKEND"),
                           QString::fromLatin1(variant.backend));
            }
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--first-frame"),
                         variant.prepared ? QStringLiteral("ahead") : QStringLiteral("at-click")});
            if (!child.waitForFinished(60000)) {
                stop(child);
                std::fprintf(stderr, "the first-frame run did not end\n");
                return;
            }
            const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
            if (values.size() != 4) continue;
            first.push_back(values[0].toDouble());
            later.push_back(values[1].toDouble());
            idleRss.push_back(values[2].toDouble());
            shownRss.push_back(values[3].toDouble());
        }
        if (first.empty()) {
            std::fprintf(stderr, "no first-frame run of %s ended well\n", variant.name);
            continue;
        }
        std::printf(
            "desktop/activate_to_first_frame/%-30s first %7.1f ms  later %5.1f ms  "
            "rss idle %.1f MB  shown %.1f MB  (median of %zu processes)\n",
            variant.name, median(first), median(later), median(idleRss), median(shownRss),
            first.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--first-frame")) {
        return firstFrameChild(arguments[2] == QLatin1String("ahead"));
    }
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--store-only")) {
        storePositions(arguments[2], arguments[3].toInt());
        return 0;
    }
    const QString built = QStringLiteral(HOLDARA_BINARY_DIR "/src/app/holdara");
    const bool beside = arguments.size() == 3 && arguments[1] == QLatin1String("--program");
    // Stored positions per broker, and whether the panels open at start.
    for (const auto& [positions, panels] : {std::pair{0, false}, {20'000, false}, {20'000, true}}) {
        if (beside) measureProcess(arguments[2], positions, panels);
        measureProcess(built, positions, panels);
    }
    if (!beside) measureDropDown();
    return 0;
}
