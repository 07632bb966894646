#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

// How late the calling thread's event loop runs at worst: a 1 ms precise
// timer ticks meanwhile, and a tick's lateness is its distance from the
// previous tick minus the interval. On a busy machine that wall time also
// counts the other programs' turns, so the thread's own CPU time between two
// ticks is kept too: the longest piece of work nothing could interrupt.
class StallMeter {
public:
    StallMeter() {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const double cpu = threadCpuMs();
            longest_ = std::max(longest_, double(now - last_) / 1e6 - 1);
            longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
            last_ = now;
            lastCpu_ = cpu;
        });
    }

    void start() {
        longest_ = 0;
        longestCpu_ = 0;
        last_ = 0;
        lastCpu_ = threadCpuMs();
        cpuStart_ = lastCpu_;
        clock_.start();
        tick_.start();
    }
    void stop() { tick_.stop(); }
    double longestMs() const { return longest_; }
    double longestCpuMs() const { return longestCpu_; }
    // The thread's CPU time since start().
    double cpuMs() const { return threadCpuMs() - cpuStart_; }
    double elapsedSeconds() const { return double(clock_.nsecsElapsed()) / 1e9; }

    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    double lastCpu_ = 0;
    double cpuStart_ = 0;
    double longest_ = 0;
    double longestCpu_ = 0;
};
