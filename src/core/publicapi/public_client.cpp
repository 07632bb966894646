/*
 * Fetches a Public portfolio in steps. fetchSnapshot gets a token from the cache or by exchanging
 * the secret, reads the account list, loads each account's portfolio one after another, and joins
 * them off the main thread with snapshotFrom. Every call goes through request, which sets the
 * headers, keeps redirects on the same origin and throws PublicClientError::http for a status
 * outside 2xx, removing the cached token on 401. Body holds its simdjson parser through a
 * shared_ptr, because root_ points into that parser's memory and must stay valid after
 * decodeObject returns and while copies of Body exist. The readers accept camelCase and snake_case
 * spellings and skip unusable rows, logging only counts.
 */
#include "publicapi/public_client.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <algorithm>

#include "base/clock.h"
#include "base/off_thread.h"
#include "base/utf8_text.h"
#include "json/json_value.h"
#include "json/outside_json.h"
#include "model/snapshot_bounds.h"
#include "net/network.h"
#include "net/remote_hosts.h"
#include "publicapi/public_log.h"

namespace holdara {

namespace {

using json::memberOf;

// Absent members and values of another type, such as numbers, give nothing. value_unsafe is only
// reached after is_string has been checked.
std::optional<QString> textOf(json::MaybeElement value) {
    if (!value || !value->is_string()) return std::nullopt;
    return toQString(value->get_string().value_unsafe());
}

// The first of two spellings that holds text.
std::optional<QString> textOf(json::MaybeElement first, json::MaybeElement second) {
    // The first spelling wins even when both hold text.
    if (auto text = textOf(first)) return text;
    return textOf(second);
}

QString utf8OrEmpty(const QByteArray& body) {
    // A stateless decoder checks the whole body at once. An answer that is not valid UTF-8
    // contributes no text to the error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError()) return text;
    qCDebug(lcPublic) << "An error answer of" << body.size()
                      << "bytes is not UTF-8; its text is left out";
    return {};
}

}  // namespace

PublicClient::Endpoint PublicClient::Endpoint::shared() {
    return Endpoint{RemoteHosts::shared().publicApiBase};
}

json::MaybeElement PublicClient::Body::member(std::string_view key) const {
    if (wrappedArray_) {
        // A top-level array answers only to "accounts", which makes it read like {"accounts":
        // array}.
        if (key == "accounts") return root_;
        return std::nullopt;
    }
    return memberOf(root_, key);
}

QStringList PublicClient::Body::keys() const {
    QStringList list;
    if (wrappedArray_) {
        list.append(QStringLiteral("accounts"));
    } else if (root_.is_object()) {
        const json::Object object = root_.get_object().value_unsafe();
        for (auto field : object) list.append(toQString(field.key));
    }
    // Sorted, so the error text lists keys in the same order whatever order the JSON used.
    std::sort(list.begin(), list.end());
    return list;
}

QUrl PublicClient::authURL(const QUrl& base) {
    return Network::withPath(base, QStringLiteral("/userapiauthservice/personal/access-tokens"));
}

QUrl PublicClient::accountsURL(const QUrl& base) {
    return Network::withPath(base, QStringLiteral("/userapigateway/trading/account"));
}

QUrl PublicClient::portfolioURL(const QUrl& base, const QString& accountId) {
    // Encoded as one segment, so that no identifier can reach another path.
    if (!Network::isPathSegment(accountId)) throw PublicClientError::invalidAccountId();
    // No characters are excluded from encoding, so "/" becomes %2F: "a/b" stays the single segment
    // "a%2Fb".
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(accountId));
    return Network::withPath(base, QStringLiteral("/userapigateway/trading/") + segment +
                                       QStringLiteral("/portfolio/v2"));
}

QByteArray PublicClient::tokenRequestBody(const QString& secret) {
    // A token lasting 60 minutes is requested. accessToken records it as expiring after 3000 s and
    // stops using it once fewer than 60 s of that remain.
    const QJsonObject body{{QStringLiteral("validityInMinutes"), 60},
                           {QStringLiteral("secret"), secret}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString PublicClient::tokenFrom(const Body& response) {
    if (auto token = textOf(response.member("accessToken"), response.member("access_token"))) {
        return *token;
    }
    QStringList quoted;
    for (const QString& key : response.keys()) quoted.append(u'"' + key + u'"');
    // The status is 200 because the exchange succeeded but gave no usable token. Only key names
    // are listed, never their values.
    throw PublicClientError::http(
        200, QCoreApplication::translate("PublicClient", "Token response missing accessToken: [%1]")
                 .arg(quoted.join(QStringLiteral(", "))));
}

PublicClient::Body PublicClient::decodeObject(const QByteArray& data, int status) {
    Body body;
    body.parser_ = std::make_shared<simdjson::dom::parser>();
    if (json::parseOutside(*body.parser_, std::string_view(data.constData(), size_t(data.size())))
            .get(body.root_)) {
        throw DecodingError(QCoreApplication::translate(
            "PublicClient", "The data couldn't be read because it isn't in the correct format."));
    }
    // An array root sets wrappedArray_, which member and keys then use to present it as an object
    // holding "accounts".
    if (body.root_.is_array()) {
        body.wrappedArray_ = true;
    } else if (!body.root_.is_object()) {
        throw PublicClientError::http(
            status, QCoreApplication::translate("PublicClient", "Unexpected JSON root"));
    }
    return body;
}

QList<PublicAccount> PublicClient::extractAccounts(const Body& json) {
    QList<PublicAccount> accounts;
    const json::MaybeElement list = json.member("accounts");
    // An unusable list gives an empty result rather than an error. fetchSnapshot turns an empty
    // list into noAccounts.
    if (!list || !list->is_array()) {
        qCDebug(lcPublic) << "The account list holds no array of accounts";
        return accounts;
    }
    const json::Array array = list->get_array().value_unsafe();
    qsizetype skipped = 0;
    for (json::Element element : array) {
        // Entries that are not objects, or that have no textual identifier, are counted as
        // skipped.
        auto id = element.is_object()
                      ? textOf(memberOf(element, "accountId"), memberOf(element, "account_id"))
                      : std::nullopt;
        if (!id) {
            ++skipped;
            continue;
        }
        accounts.append(PublicAccount{
            *id, textOf(memberOf(element, "accountType"), memberOf(element, "account_type")),
            textOf(memberOf(element, "brokerageAccountType"),
                   memberOf(element, "brokerage_account_type"))});
    }
    if (skipped) qCDebug(lcPublic) << "Skipped" << skipped << "accounts without an identifier";
    return accounts;
}

std::optional<Position> PublicClient::parsePosition(json::Element row, const QString& accountId) {
    if (!row.is_object()) return std::nullopt;
    const json::MaybeElement instrument = memberOf(row, "instrument");
    // An instrument object with no members counts as missing.
    if (!instrument || !instrument->is_object() ||
        instrument->get_object().value_unsafe().size() == 0) {
        return std::nullopt;
    }
    const std::optional<QString> rawSymbol = textOf(memberOf(instrument, "symbol"));
    if (!rawSymbol) return std::nullopt;
    // Surrounding blanks are trimmed, and a symbol made only of blanks is rejected.
    const QString symbol = rawSymbol->trimmed();
    if (symbol.isEmpty()) return std::nullopt;

    Position position;
    position.symbol = symbol;
    position.quantity = JSONValue::number(memberOf(row, "quantity"));
    const json::MaybeElement lastPrice = memberOf(row, "lastPrice");
    const json::MaybeElement innerPrice = memberOf(lastPrice, "lastPrice");
    // The price may be nested as lastPrice.lastPrice. When that inner member is found it wins;
    // otherwise the outer value itself is read as the number.
    position.lastPrice = JSONValue::number(innerPrice ? innerPrice : lastPrice);
    position.marketValue = JSONValue::number(memberOf(row, "currentValue"));
    // When currentValue reads as 0, the value is computed instead: 10 × 12.5 gives 125.
    if (position.marketValue == 0) position.marketValue = position.quantity * position.lastPrice;
    position.name = textOf(memberOf(instrument, "name")).value_or(symbol);
    const json::MaybeElement gain = memberOf(row, "positionDailyGain");
    position.dayChangeValue = JSONValue::number(memberOf(gain, "gainValue"));
    position.dayChangePercent = JSONValue::number(memberOf(gain, "gainPercentage"));
    position.accountId = accountId;
    return position;
}

LoadedPortfolio PublicClient::portfolioFrom(const Body& response, const PublicAccount& account) {
    const std::optional<QString> type = textOf(response.member("accountType"));
    // The type in the portfolio answer takes precedence over the type from the account list.
    const QString accountName =
        PublicAccountName::display(type ? type : account.type, account.brokerageType);

    LoadedPortfolio portfolio;
    double valueSum = 0;
    double daySum = 0;
    const json::MaybeElement rows = response.member("positions");
    if (rows && rows->is_array()) {
        const json::Array array = rows->get_array().value_unsafe();
        qsizetype skipped = 0;
        for (json::Element row : array) {
            std::optional<Position> position = parsePosition(row, account.id);
            if (!position) {
                ++skipped;
                continue;
            }
            position->accountName = accountName;
            // valueSum only serves as the base of this account's day percent. The account's value
            // comes from the reported totalAccountValue below.
            valueSum += position->effectiveValue();
            daySum += position->dayChangeValue;
            portfolio.positions.append(std::move(*position));
        }
        if (skipped) {
            qCDebug(lcPublic) << "Skipped" << skipped << "rows that name no instrument symbol";
        }
    } else {
        qCDebug(lcPublic) << "A portfolio answer holds no array of positions";
    }
    portfolio.value = JSONValue::number(response.member("totalAccountValue"));
    portfolio.cash = JSONValue::number(response.member("cash"));
    portfolio.day = daySum;
    // The day percent is taken from the summed day change over the summed position values.
    portfolio.move = AccountDayMove{account.id, daySum, Position::dayPercent(daySum, valueSum)};
    return portfolio;
}

PortfolioSnapshot PublicClient::snapshotFrom(const QList<LoadedPortfolio>& portfolios) {
    PortfolioSnapshot snapshot;
    snapshot.broker = BrokerKind::publicBroker;
    snapshot.updatedAt = Clock::now();
    QList<AccountDayMove> moves;
    double value = 0;
    double day = 0;
    double cash = 0;
    for (const LoadedPortfolio& portfolio : portfolios) {
        snapshot.positions.append(portfolio.positions);
        moves.append(portfolio.move);
        value += portfolio.value;
        day += portfolio.day;
        cash += portfolio.cash;
    }
    Position::sortByValue(snapshot.positions);
    snapshot.totalValue = value;
    snapshot.dayChangeValue = day;
    // The overall percent uses the summed day changes over the summed reported totals, not the
    // position values.
    snapshot.dayChangePercent = Position::dayPercent(day, value);
    snapshot.cash = cash;
    snapshot.accountMoves = moves;
    // Cash is not consulted: a zero total with no positions reads as empty.
    if (value == 0 && snapshot.positions.isEmpty()) {
        snapshot.status = SnapshotStatus::empty;
        snapshot.message = QCoreApplication::translate("PublicClient", "No Public positions yet");
    } else {
        snapshot.status = SnapshotStatus::ok;
    }
    boundSnapshot(snapshot);
    return snapshot;
}

QCoro::Task<HttpResponse> PublicClient::request(QUrl url, std::optional<QString> token,
                                                QByteArray method, QByteArray body,
                                                std::chrono::milliseconds timeout,
                                                TokenCache cache) {
    QNetworkRequest request = Network::request(url, timeout);
    // The secret and the token never follow a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", "Holdara/1.0");
    // Only calls that carry a token send Authorization; the secret exchange sends none.
    if (token) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    auto sending = Network::send(request, method, Network::Cap::publicApi, body);
    HttpResponse response = co_await sending;
    if (!response.isSuccess()) {
        // A revoked or rejected token must not be offered again.
        if (response.status == 401 && cache) {
            auto removing = cache->remove();
            co_await removing;
        }
        // The body becomes error text only when it is valid UTF-8, and Retry-After is passed along
        // for the caller.
        throw PublicClientError::http(response.status, utf8OrEmpty(response.body),
                                      response.header("Retry-After"));
    }
    co_return response;
}

QCoro::Task<PublicClient::Body> PublicClient::requestJSON(QUrl url, std::optional<QString> token,
                                                          QByteArray method, QByteArray body,
                                                          std::chrono::milliseconds timeout,
                                                          TokenCache cache) {
    auto requesting = request(std::move(url), std::move(token), std::move(method), std::move(body),
                              timeout, cache);
    const HttpResponse response = co_await requesting;
    // Small answers such as the token and the account list are decoded here; portfolio answers are
    // decoded off the main thread in loadPortfolio.
    co_return decodeObject(response.body, response.status);
}

QCoro::Task<QString> PublicClient::accessToken(QString secret, Endpoint endpoint,
                                               TokenCache cache) {
    if (cache) {
        auto reading = cache->get();
        const auto stored = co_await reading;
        if (stored) {
            const std::optional<CachedToken> cached = CachedToken::decode(*stored);
            if (!cached) qCDebug(lcPublic) << "The cached access token cannot be decoded";
            // A cached token is reused only when more than 60 s of it remain. If it was stored to
            // expire at 12:00:30, at 11:59:45 only 45 s remain, so the secret is exchanged again.
            if (cached && cached->expiresAt > Clock::now().addSecs(60)) {
                co_return cached->accessToken;
            }
        }
    }

    // The cache is passed along so that a 401 here also clears the stored token.
    auto exchanging = requestJSON(authURL(endpoint.base), std::nullopt, "POST",
                                  tokenRequestBody(secret), endpoint.timeout, cache);
    std::optional<Body> answer;
    try {
        answer = co_await exchanging;
    } catch (const PublicClientError& e) {
        // A 401 or 403 from the exchange is turned into secretRejected; every other error
        // propagates unchanged.
        if (e.kind() == PublicClientError::Kind::http && (e.status() == 401 || e.status() == 403)) {
            throw PublicClientError::secretRejected(e.status());
        }
        throw;
    }
    const Body& response = *answer;
    const QString token = tokenFrom(response);
    // A one-off fetch returns the token without storing it.
    if (!cache) co_return token;
    try {
        // The stored expiry, 3000 s (50 minutes), is ten minutes short of the validity that was
        // requested.
        const QByteArray encoded = CachedToken{token, Clock::now().addSecs(3000)}.encode();
        auto storing = cache->set(encoded);
        co_await storing;
    } catch (const Error& e) {
        // Without a cache the next refresh exchanges the secret again.
        qCDebug(lcPublic).noquote() << "Caching the access token failed:" << e.logText();
    }
    co_return token;
}

QCoro::Task<LoadedPortfolio> PublicClient::loadPortfolio(PublicAccount account, QString token,
                                                         Endpoint endpoint, TokenCache cache) {
    auto loading =
        request(portfolioURL(endpoint.base, account.id), token, "GET", {}, endpoint.timeout, cache);
    HttpResponse response = co_await loading;
    // An answer may hold hundreds of thousands of rows: it is decoded, read and
    // let go off the main thread (its decoded form alone can take 200 MB).
    auto reading = offThread([body = std::move(response.body), status = response.status, account] {
        return portfolioFrom(decodeObject(body, status), account);
    });
    co_return co_await reading;
}

QCoro::Task<PortfolioSnapshot> PublicClient::fetchSnapshot(QString secret, Endpoint endpoint,
                                                           TokenCache cache) {
    auto exchanging = accessToken(secret, endpoint, cache);
    const QString token = co_await exchanging;
    auto listing =
        requestJSON(accountsURL(endpoint.base), token, "GET", {}, endpoint.timeout, cache);
    const Body accountList = co_await listing;
    const QList<PublicAccount> accounts = extractAccounts(accountList);
    // No usable account is an error, not an empty snapshot.
    if (accounts.isEmpty()) throw PublicClientError::noAccounts();

    QList<LoadedPortfolio> portfolios;
    // The accounts are loaded one at a time, and any failure aborts the fetch without a partial
    // snapshot.
    for (const PublicAccount& account : accounts) {
        auto loading = loadPortfolio(account, token, endpoint, cache);
        portfolios.append(co_await loading);
    }
    auto joining =
        offThread([portfolios = std::move(portfolios)] { return snapshotFrom(portfolios); });
    co_return co_await joining;
}

}  // namespace holdara
