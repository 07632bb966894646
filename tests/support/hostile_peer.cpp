/*
 * Serves test HTTP answers from a QTcpServer on the loopback address. Each connection gathers
 * bytes until the blank line that ends the request head. serve() then counts the request, looks up
 * its path among the registered answers and writes a fixed body, a redirect, an endless chunked
 * body or a trickle. Endless output is paced by bytesWritten so the queued bytes stay bounded. The
 * file also reads this process's memory figures from /proc/self/status.
 */
#include "support/hostile_peer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace holdara::test {

namespace {

// Each chunk is 64 KiB, 65536 bytes, so its chunk-size line reads 10000 in hex.
constexpr qint64 chunk = 64 << 10;
// Writing stops once 262144 bytes or more are queued, about four pieces ahead of the client.
constexpr qint64 highWater = 256 << 10;

// Every head asks the client to close the connection; fixed and redirect answers also disconnect
// right after writing.
QByteArray head(int status, const QByteArray& extra) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Hostile\r\n" + extra +
           "Connection: close\r\n\r\n";
}

// Writes chunked zeros forever, a chunk whenever the socket drained.
void sendEndless(QTcpSocket* socket) {
    const auto more = [socket] {
        // Built once and shared by every connection: the hex size line, 64 KiB of zero bytes and
        // the closing CRLF.
        static const QByteArray piece =
            QByteArray::number(chunk, 16) + "\r\n" + QByteArray(chunk, '\0') + "\r\n";
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < highWater) {
            socket->write(piece);
        }
    };
    // Each drain of written bytes tops the queue up again, so the body goes on while the client
    // reads and stops once the socket leaves the connected state.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

// A byte of the body every `every`; with no body to come (HEAD), a byte of
// a header line that never ends.
void sendTrickle(QTcpSocket* socket, std::chrono::milliseconds every, bool isHead) {
    // For HEAD the status line is followed by a header that is never terminated, so every later
    // byte lengthens that header and the head never completes.
    socket->write(isHead ? "HTTP/1.1 200 Hostile\r\nX-Trickle: "
                         : head(200, "Transfer-Encoding: chunked\r\n"));
    // Body pieces are one-byte chunks: size 1, the byte, then CRLF.
    const QByteArray piece = isHead ? "x" : "1\r\nx\r\n";
    // Parented to the socket, so the timer goes away with it when disconnected triggers
    // deleteLater.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, piece] { socket->write(piece); });
    timer->start(every);
}

}  // namespace

HostilePeer::HostilePeer() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Shared by every call of the lambda, so a request head can arrive over several reads.
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                // Checked before appending, so serve() runs once per connection, on the read that
                // completes the head; later bytes are appended but ignored.
                const bool waiting = !request->contains("\r\n\r\n");
                request->append(socket->readAll());
                if (waiting && request->contains("\r\n\r\n")) serve(socket, *request);
            });
        }
    });
}

QUrl HostilePeer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

QUrl HostilePeer::url(const char* path) const {
    QUrl url = baseUrl();
    url.setPath(QString::fromLatin1(path));
    return url;
}

void HostilePeer::serve(QTcpSocket* socket, const QByteArray& request) {
    // For example "GET /feed?x=1 HTTP/1.1" gives method GET and, once the query is cut, path
    // /feed; a malformed line gives empty values, not an error.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = line.value(1).split('?').value(0);
    const bool isHead = line.value(0) == "HEAD";
    // Counted before the lookup, so requests for unregistered paths count too.
    ++counts_[path];
    ++total_;
    const auto found = answers_.constFind(path);
    const Answer answer =
        found == answers_.constEnd() ? Answer::fixed("no such path\n", 404) : *found;
    switch (answer.kind) {
        case Answer::Kind::fixed:
            socket->write(head(answer.status, "Content-Length: " +
                                                  QByteArray::number(answer.body.size()) + "\r\n"));
            if (!isHead) socket->write(answer.body);
            socket->disconnectFromHost();
            return;
        case Answer::Kind::redirect:
            socket->write(
                head(answer.status, "Location: " + answer.body + "\r\nContent-Length: 0\r\n"));
            socket->disconnectFromHost();
            return;
        case Answer::Kind::endless:
            socket->write(head(200, "Transfer-Encoding: chunked\r\n"));
            if (isHead) return socket->disconnectFromHost();
            return sendEndless(socket);
        case Answer::Kind::trickle:
            // A trickle never disconnects; it goes on until the client closes the connection.
            return sendTrickle(socket, answer.interval, isHead);
    }
}

namespace {

// Finds a kB field in /proc/self/status and shifts it right by 10 to get MB, e.g. "VmHWM:  524288
// kB" gives 512. It returns -1 when the file cannot be opened or the field is absent.
qint64 statusFieldMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() >>
                   10;
        }
    }
    return -1;
}

}  // namespace

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs resets the peak resident size to the current one, so VmHWM counts up
    // again from here; a failed open is ignored.
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

qint64 peakMemoryMB() {
    return statusFieldMB("VmHWM:");
}

qint64 residentMemoryMB() {
    return statusFieldMB("VmRSS:");
}

}  // namespace holdara::test
