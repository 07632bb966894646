#pragma once

#include <QByteArray>
#include <QString>

#include "base/error.h"

namespace holdara {

// A failure of the broker's API that the user should see.
class PublicClientError : public Error {
public:
    enum class Kind { http, secretRejected, noAccounts, invalidAccountId };

    // A status outside 200 to 299 (or a 2xx answer that cannot be used), with
    // the answer's Retry-After header when it had one.
    static PublicClientError http(int status, const QString& responseText,
                                  const QByteArray& retryAfter = {});
    // The token exchange refused the secret (401 or 403).
    static PublicClientError secretRejected(int status);
    static PublicClientError noAccounts();
    // An identifier that cannot name a path segment ("", "." or "..").
    static PublicClientError invalidAccountId();

    Kind kind() const { return kind_; }
    int status() const { return status_; }
    const QString& responseText() const { return responseText_; }
    const QByteArray& retryAfter() const { return retryAfter_; }
    QString logText() const override;

private:
    PublicClientError(Kind kind, int status, QString text, const QString& description)
        : Error(description), kind_(kind), status_(status), responseText_(std::move(text)) {}

    Kind kind_;
    int status_;
    QString responseText_;
    QByteArray retryAfter_;
};

}  // namespace holdara
