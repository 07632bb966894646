#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <chrono>

namespace holdara::test {

// A small HTTP/1.1 server on 127.0.0.1 in the test's own thread that answers
// the way a hostile peer would: without end, a byte at a time, or with a
// redirect. It writes only as fast as the client reads, so its own memory
// stays flat whatever it sends.
class HostilePeer : public QObject {
public:
    struct Answer {
        enum class Kind { fixed, endless, trickle, redirect };
        Kind kind = Kind::fixed;
        int status = 200;
        QByteArray body;                          // fixed: the body; redirect: the Location
        std::chrono::milliseconds interval{100};  // trickle: between bytes

        static Answer fixed(QByteArray body, int status = 200) {
            return {Kind::fixed, status, std::move(body)};
        }
        static Answer endless() { return {Kind::endless}; }
        static Answer trickle(std::chrono::milliseconds every) {
            return {Kind::trickle, 200, {}, every};
        }
        static Answer redirect(const QUrl& to) { return {Kind::redirect, 302, to.toEncoded()}; }
    };

    HostilePeer();

    // The answer to GET and HEAD of `path`; other paths answer 404.
    void on(const QByteArray& path, Answer answer) { answers_.insert(path, answer); }

    QUrl baseUrl() const;
    QUrl url(const char* path) const;
    // Requests received for `path` so far.
    int requests(const QByteArray& path) const { return counts_.value(path); }
    int totalRequests() const { return total_; }

private:
    void serve(class QTcpSocket* socket, const QByteArray& request);

    QTcpServer server_;
    QHash<QByteArray, Answer> answers_;
    QHash<QByteArray, int> counts_;
    int total_ = 0;
};

// The resident-memory high-water mark of this process in MB, reset by
// resetPeakMemory() (so each case is measured on its own).
void resetPeakMemory();
qint64 peakMemoryMB();
qint64 residentMemoryMB();

}  // namespace holdara::test
