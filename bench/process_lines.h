#pragma once

#include <QElapsedTimer>
#include <QProcess>

// Waits until a child process has written a whole line, `timeoutMs` at most.
inline bool waitForLine(QProcess& process, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine()) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !process.waitForReadyRead(left)) return false;
    }
    return true;
}

// Starts the end-to-end tests' StatusNotifierWatcher stand-in, so that the
// application shows its tray item; false when it did not say it is ready.
inline bool startTrayWatcher(QProcess& watcher, const QProcessEnvironment& env) {
    watcher.setProcessEnvironment(env);
    watcher.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(HOLDARA_SOURCE_DIR "/tests/e2e/holdara_e2e.py"),
                   QStringLiteral("--watcher")});
    if (!waitForLine(watcher, 10000)) return false;
    watcher.readLine();  // "ready"
    return true;
}
