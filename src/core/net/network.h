#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "base/error.h"

class QIODevice;
class QNetworkAccessManager;

namespace holdara {

// A request that got no usable HTTP answer: unreachable host, refused
// connection, TLS failure, a redirect that is not followed, no whole answer
// within the request's time, or an answer over the size read for its kind
// (UnknownContentError).
class NetworkError : public Error {
public:
    NetworkError(QNetworkReply::NetworkError code, const QString& description)
        : Error(description), code_(code) {}

    QNetworkReply::NetworkError code() const { return code_; }
    bool isTimeout() const;

private:
    QNetworkReply::NetworkError code_;
};

// An HTTP answer that cannot be used (a status outside 200 to 299).
class URLError : public Error {
public:
    enum class Kind { badServerResponse };

    static URLError badServerResponse() {
        return URLError(
            Kind::badServerResponse,
            QCoreApplication::translate("URLError", "The server returned a bad response."));
    }

    Kind kind() const { return kind_; }

private:
    URLError(Kind kind, const QString& description) : Error(description), kind_(kind) {}

    Kind kind_;
};

// What came back from a request that reached the server.
struct HttpResponse {
    int status = 0;  // 0 when the answer was not HTTP
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    // The value of a header, matched case-insensitively; null when absent.
    QByteArray header(const QByteArray& name) const;
};

namespace Network {

// The access manager of the calling thread, created on first use and deleted
// with the thread (or the application, on the main thread).
QNetworkAccessManager& manager();

// A request whose whole exchange, from sending to the last byte, must end
// within `timeout`; the protocol's default cache policy. Redirects are
// followed at most `maxRedirects` times, and only to https, or within the
// request's own origin when it is plain http (a loopback base); a request
// may set a stricter policy of its own.
QNetworkRequest request(const QUrl& url, std::chrono::milliseconds timeout);

constexpr int maxRedirects = 3;

// Whether a redirect from a request to `origin` may go on to `target`: https
// only ever to https; plain http (a loopback base) only within its origin.
bool followsRedirect(const QUrl& origin, const QUrl& target);

// `base` with `encodedPath` appended to its own path, without a query or a
// fragment: the hosts can be configured with a path of their own.
QUrl withPath(const QUrl& base, const QString& encodedPath);

// Whether `text`, percent-encoded whole, is one path segment that stays where
// it is put: not empty, not "." or "..".
bool isPathSegment(const QString& text);

// The most of an answer's body that is read, per kind of answer: far above
// any real answer, low enough that a hostile one cannot fill the memory.
namespace Cap {
constexpr qint64 publicApi = 32 << 20;
constexpr qint64 chart = 1 << 20;
constexpr qint64 manifest = 64 << 10;
constexpr qint64 archive = 256 << 20;
}  // namespace Cap

// Sends the request and awaits the whole answer. Throws NetworkError when no
// usable HTTP answer came (also when the body passes `maxBody` bytes or the
// request's time runs out, however steadily bytes trickle in); HTTP error
// statuses come back as responses. When `sink` is given, the body is written
// to it as it arrives instead of being kept.
QCoro::Task<HttpResponse> send(QNetworkRequest request, QByteArray verb, qint64 maxBody,
                               QByteArray body = {}, QIODevice* sink = nullptr);

}  // namespace Network

}  // namespace holdara
