#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace holdara {

// The access token kept between refreshes, in the keychain item "public.token".
struct CachedToken {
    QString accessToken;
    QDateTime expiresAt;

    // {"accessToken": text, "expiresAt": seconds since 2001-01-01 00:00:00 UTC}.
    QByteArray encode() const;
    // Nothing unless both keys are present with the right types.
    static std::optional<CachedToken> decode(const QByteArray& data);

    // The reference date of "expiresAt".
    static QDateTime referenceDate();

    bool operator==(const CachedToken&) const = default;
};

}  // namespace holdara
