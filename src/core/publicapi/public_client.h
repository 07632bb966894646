#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "json/json_types.h"
#include "model/portfolio_snapshot.h"
#include "net/network.h"
#include "publicapi/cached_token.h"
#include "publicapi/public_account.h"
#include "publicapi/public_account_name.h"
#include "publicapi/public_client_error.h"
#include "store/keyring_item.h"

namespace holdara {

// Reads the user's Public accounts and portfolios through the broker's
// personal API and turns them into one snapshot.
struct PublicClient {
    // Where the API lives and how long one request may take.
    struct Endpoint {
        QUrl base;
        std::chrono::milliseconds timeout{std::chrono::seconds(60)};

        // The configured API host with the standard timeout.
        static Endpoint shared();
    };

    // A decoded answer: a JSON object, or an array standing for {"accounts": array}.
    class Body {
    public:
        json::MaybeElement member(std::string_view key) const;
        // The member names, sorted ascending.
        QStringList keys() const;

    private:
        friend struct PublicClient;
        std::shared_ptr<simdjson::dom::parser> parser_;
        json::Element root_;
        bool wrappedArray_ = false;
    };

    // Where the token lives between fetches: a keyring item (read, written,
    // and forgotten when the API rejects it), or nowhere, for a one-off fetch
    // that must leave the keyring as it found it.
    using TokenCache = std::optional<KeyringItem>;

    // Exchanges the secret for a token (unless a cached one is still good),
    // then reads every account's portfolio, one request after another. Throws
    // PublicClientError, NetworkError, DecodingError (a body that is not JSON).
    static QCoro::Task<PortfolioSnapshot> fetchSnapshot(QString secret, Endpoint endpoint,
                                                        TokenCache cache);

    // The pieces of a fetch that need no network.
    static QUrl authURL(const QUrl& base);
    static QUrl accountsURL(const QUrl& base);
    // The account identifier is one path segment, percent-encoded. Throws
    // PublicClientError::invalidAccountId for "", "." and "..", which no
    // encoding keeps from meaning another path.
    static QUrl portfolioURL(const QUrl& base, const QString& accountId);

    static QByteArray tokenRequestBody(const QString& secret);
    // The token of an exchange answer; throws PublicClientError::http(200, ...).
    static QString tokenFrom(const Body& response);
    // Throws DecodingError for a syntax error, PublicClientError for another root.
    static Body decodeObject(const QByteArray& data, int status);
    static QList<PublicAccount> extractAccounts(const Body& json);
    static std::optional<Position> parsePosition(json::Element row, const QString& accountId);
    static LoadedPortfolio portfolioFrom(const Body& response, const PublicAccount& account);
    static PortfolioSnapshot snapshotFrom(const QList<LoadedPortfolio>& portfolios);

private:
    static QCoro::Task<QString> accessToken(QString secret, Endpoint endpoint, TokenCache cache);
    // The answer of a request that succeeded; throws PublicClientError::http otherwise.
    static QCoro::Task<HttpResponse> request(QUrl url, std::optional<QString> token,
                                             QByteArray method, QByteArray body,
                                             std::chrono::milliseconds timeout, TokenCache cache);
    static QCoro::Task<Body> requestJSON(QUrl url, std::optional<QString> token, QByteArray method,
                                         QByteArray body, std::chrono::milliseconds timeout,
                                         TokenCache cache);
    static QCoro::Task<LoadedPortfolio> loadPortfolio(PublicAccount account, QString token,
                                                      Endpoint endpoint, TokenCache cache);
};

}  // namespace holdara
