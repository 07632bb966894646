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
