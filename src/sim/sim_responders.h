#pragma once

#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace holdara::sim {

// Keeps a request open for the life of the process: the peer sees a server
// that accepted the request and never answers.
inline void neverAnswer(QHttpServerResponder&& responder) {
    static std::vector<std::unique_ptr<QHttpServerResponder>> held;
    held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
}

// Answers after `delay`, from the event loop. A peer that left meanwhile (a
// page navigated away) gets nothing: its connection's socket is gone, and the
// server may already have a new one at the same address for another peer.
inline void answerLater(QHttpServerResponder&& responder, std::chrono::milliseconds delay,
                        std::function<void(QHttpServerResponder&)> answer) {
    QPointer<QTcpSocket> socket = responder.socket();
    auto shared = std::make_shared<QHttpServerResponder>(std::move(responder));
    QTimer::singleShot(delay, [socket, shared, answer = std::move(answer)] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) answer(*shared);
    });
}

// Sends `response` after `delay`, from the event loop.
inline void respondLater(QHttpServerResponder&& responder, std::chrono::milliseconds delay,
                         QHttpServerResponse&& response) {
    auto held = std::make_shared<QHttpServerResponse>(std::move(response));
    answerLater(std::move(responder), delay,
                [held](QHttpServerResponder& r) { held->write(std::move(r)); });
}

inline void writeJSON(
    QHttpServerResponder& responder, const QJsonDocument& document,
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok) {
    responder.write(document.toJson(QJsonDocument::Compact), "application/json", status);
}

}  // namespace holdara::sim
