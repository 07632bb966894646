// Reports the desktop application's start-up and idle costs; run it inside
// scripts/test-session.sh (it needs a session bus and a display):
//   - process start to tray item registered (the real holdara, with the e2e
//     StatusNotifierWatcher stand-in as the tray host);
//   - resident memory of that holdara after a few idle seconds, with the
//     drop-down hidden, no panel open and the web helper never started;
//   - the making of the drop-down window, which the application does right
//     after start-up, then a tray Activate to the drop-down's first frame, in
//     this process (the first showing also sets up rendering; later ones reuse it).
// Remote hosts point at a closed loopback port, so nothing leaves the machine.

#include <QApplication>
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
#include "ui/desktop_shell.h"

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

bool waitForLine(QProcess& process, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine()) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !process.waitForReadyRead(left)) return false;
    }
    return true;
}

double residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

void stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Start to registration, then idle memory, of the real program.
void measureProcess() {
    std::vector<double> startMs;
    std::vector<double> rssMb;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir root;
        const QProcessEnvironment env = profileEnvironment(root.path());
        QProcess watcher;
        watcher.setProcessEnvironment(env);
        watcher.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(HOLDARA_SOURCE_DIR "/tests/e2e/holdara_e2e.py"),
                       QStringLiteral("--watcher")});
        if (!waitForLine(watcher, 10000)) {
            std::fprintf(stderr, "the watcher stand-in did not start\n");
            return;
        }
        watcher.readLine();  // "ready"

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(HOLDARA_BINARY_DIR "/src/app/holdara"), {});
        const bool registered = waitForLine(watcher, 10000);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (registered) {
            startMs.push_back(elapsed);
            QThread::sleep(3);
            rssMb.push_back(residentMegabytes(app.processId()));
        }
        stop(app);
        stop(watcher);
        if (!registered) {
            std::fprintf(stderr, "holdara registered no tray item\n");
            return;
        }
    }
    std::printf("desktop/start_to_tray_item_registered  median %.1f ms  min %.1f ms  (%d runs)\n",
                median(startMs), *std::min_element(startMs.begin(), startMs.end()), runs);
    std::printf("desktop/idle_rss_dropdown_hidden        median %.1f MB  max %.1f MB  (%d runs)\n",
                median(rssMb), *std::max_element(rssMb.begin(), rssMb.end()), runs);
}

// Activate to the first frame of the drop-down, in this process.
void measureDropDown() {
    QTemporaryDir root;
    const QProcessEnvironment env = profileEnvironment(root.path());
    for (const QString& key : env.keys()) qputenv(qPrintable(key), env.value(key).toUtf8());

    holdara::AppState state(holdara::standardAppServices({.fidelityWebSession = false}));
    holdara::ui::DesktopShell shell(state);
    holdara::ui::DropDown& dropDown = shell.dropDown();
    // The panels are measured on their own; here only the drop-down counts.
    state.setPanelVisible(holdara::BrokerKind::publicBroker, false);
    state.setPanelVisible(holdara::BrokerKind::fidelity, false);

    QElapsedTimer preparation;
    preparation.start();
    dropDown.prepare();
    const double prepared = double(preparation.nsecsElapsed()) / 1e6;

    std::vector<double> warm;
    double first = -1;
    for (int i = 0; i < runs * 4 + 1; ++i) {
        QElapsedTimer clock;
        bool presented = false;
        auto connection = QObject::connect(&dropDown, &holdara::ui::DropDown::presented,
                                           [&] { presented = true; });
        clock.start();
        dropDown.show(std::nullopt);
        while (!presented && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        QObject::disconnect(connection);
        if (i == 0) {
            first = elapsed;
        } else {
            warm.push_back(elapsed);
        }
        dropDown.hide();
        QCoreApplication::processEvents();
    }
    std::printf("desktop/dropdown_window_made_at_launch  %.1f ms\n", prepared);
    std::printf(
        "desktop/activate_to_first_frame         first %.1f ms  then median %.1f ms  (%zu runs)\n",
        first, median(warm), warm.size());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    measureProcess();
    measureDropDown();
    return 0;
}
