// The simulated Public API: token exchange, account list and one portfolio
// per account, from a small data set. The secret it accepts is "demo-secret".
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "sim/sim_module.h"
#include "sim/sim_responders.h"

namespace holdara::sim {

namespace {

using Status = QHttpServerResponder::StatusCode;

// Compared with the secret field of the token request body.
constexpr const char* demoSecret = "demo-secret";
// Holds a blank, a '?' and a '#', so a client must percent-encode it in the portfolio path for the
// whole identifier to arrive.
const QString oddAccountId = QStringLiteral("HY 3?view=all#top");

// One instance per run, shared by every route handler through a shared_ptr; the counters are what
// /sim/public/stats reports.
struct PublicState {
    QJsonObject data;
    // Only tokens issued by the exchange pass isAuthorized; the token-revoked scenario empties
    // this set.
    QSet<QString> tokens;
    int tokenRequests = 0;
    int redirectedRequests = 0;  // requests that followed a redirect elsewhere
    int accountRequests = 0;
    // Each entry is the decoded identifier, recorded before any check, so refused and unanswered
    // requests are counted too.
    QStringList portfolioRequests;  // account identifiers, in order
};

// Read from the Qt resource; a missing or unparsable file gives an empty object, and so no
// accounts or portfolios.
QJsonObject loadData() {
    QFile file(QStringLiteral(":/sim/data/public-portfolios.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sends the body untouched, which lets handlers send hand-written bodies, broken JSON included.
void writeText(QHttpServerResponder& responder, const QByteArray& body, Status status,
               const QByteArray& type = "application/json") {
    responder.write(body, type, status);
}

// The headers every request of the client carries.
bool hasClientHeaders(const QHttpServerRequest& request) {
    // Values must match exactly: a Content-Type of "application/json; charset=utf-8" fails and the
    // request gets 400.
    return request.value("Content-Type") == "application/json" &&
           request.value("Accept") == "application/json" &&
           request.value("User-Agent") == "Holdara/1.0";
}

bool isAuthorized(const PublicState& state, const QHttpServerRequest& request) {
    const QByteArray header = request.value("Authorization");
    // "Bearer " is 7 bytes, so mid(7) is the token itself; a well-formed header with an unissued
    // or cleared token still fails.
    return header.startsWith("Bearer ") && state.tokens.contains(QString::fromUtf8(header.mid(7)));
}

// A long error page over several lines, as a failing gateway writes it.
QByteArray longErrorPage() {
    // Paragraphs are added until the page holds at least 480 bytes, then left(500) caps it at 500
    // bytes, which can cut into the closing tags.
    QByteArray page = "<html>\r\n<head><title>500 Internal Server Error</title></head>\r\n<body>\n";
    while (page.size() < 480) page += "<p>The upstream service failed to answer in time.</p>\n";
    page += "</body>\n</html>\n";
    return page.left(500);
}

// The refusals of a busy API, on the account list: true when it answered so.
bool busy(const SimContext& context, QHttpServerResponder& responder) {
    // Scenarios are checked in this order, so with several chosen the first one listed here
    // decides the answer.
    const QByteArray body = R"({"message":"slow down"})";
    if (context.has(QStringLiteral("public-rate-limited"))) {
        // The two-element list sets both headers; Retry-After is 120 seconds.
        responder.write(body, {{"Content-Type", "application/json"}, {"Retry-After", "120"}},
                        Status::TooManyRequests);
        return true;
    }
    if (context.has(QStringLiteral("public-rate-limited-no-retry-after"))) {
        writeText(responder, body, Status::TooManyRequests);
        return true;
    }
    if (context.has(QStringLiteral("public-unavailable"))) {
        writeText(responder, R"({"message":"maintenance"})", Status::ServiceUnavailable);
        return true;
    }
    return false;
}

// Runs once, before the event loop starts; the odd-id rewrite below changes the data every later
// request sees.
void install(QHttpServer& server, const SimContext& context) {
    auto state = std::make_shared<PublicState>();
    state->data = loadData();
    if (context.has(QStringLiteral("public-odd-account-id"))) {
        // Renames the third account (index 2) and moves its portfolio under the new key, so the
        // two stay linked; this relies on the data set holding a third account.
        QJsonArray accounts = state->data.value(QStringLiteral("accounts")).toArray();
        QJsonObject third = accounts[2].toObject();
        QJsonObject portfolios = state->data.value(QStringLiteral("portfolios")).toObject();
        QJsonObject portfolio =
            portfolios.take(third.value(QStringLiteral("accountId")).toString()).toObject();
        third[QStringLiteral("accountId")] = oddAccountId;
        accounts[2] = third;
        portfolios[oddAccountId] = portfolio;
        state->data[QStringLiteral("accounts")] = accounts;
        state->data[QStringLiteral("portfolios")] = portfolios;
    }
    // Read once here; the other scenarios are looked up in the copied context per request.
    const bool silent = context.has(QStringLiteral("public-silent"));

    server.route(
        QStringLiteral("/userapiauthservice/personal/access-tokens"),
        QHttpServerRequest::Method::Post,
        [state, context, silent](const QHttpServerRequest& request,
                                 QHttpServerResponder&& responder) {
            // Counted before the silent check, so stats show requests that are never answered.
            ++state->tokenRequests;
            // The responder is kept alive, holding the connection open without a reply.
            if (silent) return neverAnswer(std::move(responder));
            if (context.has(QStringLiteral("public-redirect-elsewhere"))) {
                // Same server, another origin: a client that follows would
                // hand the secret to a host it never chose.
                QUrl elsewhere = context.baseUrl;
                elsewhere.setHost(QStringLiteral("localhost"));
                elsewhere.setPath(QStringLiteral("/elsewhere/access-tokens"));
                // Status, headers and an empty body are written by hand so Location can be set;
                // 307 keeps the method and body, so a follower re-posts the secret to the route
                // below.
                responder.writeStatusLine(Status::TemporaryRedirect);
                responder.writeHeaders(
                    {{"Location", elsewhere.toEncoded()}, {"Content-Length", "0"}});
                responder.writeBody(QByteArray());
                return;
            }
            // The redirect is answered before headers are checked, so it happens for any request.
            if (!hasClientHeaders(request)) {
                return writeText(responder, R"({"message":"missing headers"})", Status::BadRequest);
            }
            // A body that is not a JSON object yields an empty object, which fails the secret
            // check with 401.
            const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
            // validityInMinutes must be exactly 60; any other value, or none, is refused like a
            // wrong secret.
            const bool accepted =
                !context.has(QStringLiteral("public-secret-rejected")) &&
                body.value(QStringLiteral("secret")).toString() == QLatin1String(demoSecret) &&
                body.value(QStringLiteral("validityInMinutes")).toInt() == 60;
            if (!accepted) {
                return writeText(responder, R"({"message":"invalid secret"})",
                                 Status::Unauthorized);
            }
            // Numbered by the exchange count, refused and unanswered ones included: the third
            // exchange issues sim-token-3 even if the first two failed.
            const QString token = QStringLiteral("sim-token-%1").arg(state->tokenRequests);
            state->tokens.insert(token);
            // The token is still stored, so only the answer lacks it.
            if (context.has(QStringLiteral("public-token-missing"))) {
                return writeText(responder, R"({"tokenType":"bearer","expiresIn":3600})",
                                 Status::Ok);
            }
            writeJSON(responder,
                      QJsonDocument(QJsonObject{{QStringLiteral("accessToken"), token}}));
        });

    server.route(
        QStringLiteral("/userapigateway/trading/account"), QHttpServerRequest::Method::Get,
        [state, context, silent](const QHttpServerRequest& request,
                                 QHttpServerResponder&& responder) {
            ++state->accountRequests;
            if (silent) return neverAnswer(std::move(responder));
            if (!hasClientHeaders(request)) {
                return writeText(responder, R"({"message":"missing headers"})", Status::BadRequest);
            }
            if (!isAuthorized(*state, request)) {
                return writeText(responder, R"({"message":"unauthorized"})", Status::Unauthorized);
            }
            // Busy answers come only after headers and token pass, so an unauthorized request
            // still gets 401.
            if (busy(context, responder)) return;
            if (context.has(QStringLiteral("public-malformed-json"))) {
                // The body is cut off inside the first account object, so it does not parse.
                return writeText(responder, R"({"accounts": [{"accountId": "5PW41870",)",
                                 Status::Ok);
            }
            if (context.has(QStringLiteral("public-unexpected-root"))) {
                // A JSON string as the whole document, not an object.
                return writeText(responder, R"("maintenance")", Status::Ok);
            }
            QJsonArray accounts = state->data.value(QStringLiteral("accounts")).toArray();
            if (context.has(QStringLiteral("public-no-accounts"))) {
                // Listed entries without a usable identifier count as none.
                accounts = QJsonArray{
                    QJsonObject{{QStringLiteral("accountId"), 41870},
                                {QStringLiteral("accountType"), QStringLiteral("BROKERAGE")}}};
            }
            // Sends the list itself instead of wrapping it under "accounts".
            if (context.has(QStringLiteral("public-bare-array"))) {
                return writeJSON(responder, QJsonDocument(accounts));
            }
            writeJSON(responder,
                      QJsonDocument(QJsonObject{{QStringLiteral("accounts"), accounts}}));
        });

    server.route(
        QStringLiteral("/userapigateway/trading/<arg>/portfolio/v2"),
        QHttpServerRequest::Method::Get,
        [state, context, silent](const QString& rawId, const QHttpServerRequest& request,
                                 QHttpServerResponder&& responder) {
            // The path segment is percent-decoded, so lookups and the recorded list use the
            // decoded identifier.
            const QString id = QUrl::fromPercentEncoding(rawId.toUtf8());
            state->portfolioRequests.append(id);
            if (silent) return neverAnswer(std::move(responder));
            if (!hasClientHeaders(request)) {
                return writeText(responder, R"({"message":"missing headers"})", Status::BadRequest);
            }
            if (!isAuthorized(*state, request)) {
                return writeText(responder, R"({"message":"unauthorized"})", Status::Unauthorized);
            }
            // True only for the second portfolio request of the run, counted across all accounts
            // and including refused ones.
            const bool second = state->portfolioRequests.size() == 2;
            if (second && context.has(QStringLiteral("public-token-revoked"))) {
                // Clearing every token makes each later request 401 until a new exchange issues
                // one.
                state->tokens.clear();
                return writeText(responder, R"({"message":"token revoked"})", Status::Unauthorized);
            }
            if (second && context.has(QStringLiteral("public-server-error"))) {
                return writeText(responder, longErrorPage(), Status::InternalServerError,
                                 "text/html");
            }
            const QJsonObject portfolios =
                state->data.value(QStringLiteral("portfolios")).toObject();
            // With the odd-id scenario the third account's original identifier is no longer a key,
            // so it answers 404.
            if (!portfolios.contains(id)) {
                return writeText(responder, R"({"message":"account not found"})", Status::NotFound);
            }
            QJsonObject portfolio = portfolios.value(id).toObject();
            // The account stays listed, but with no positions and both totals as the string
            // "0.00".
            if (context.has(QStringLiteral("public-empty"))) {
                portfolio[QStringLiteral("positions")] = QJsonArray();
                portfolio[QStringLiteral("totalAccountValue")] = QStringLiteral("0.00");
                portfolio[QStringLiteral("cash")] = QStringLiteral("0.00");
            }
            writeJSON(responder, QJsonDocument(portfolio));
        });

    // Counts requests that followed the redirect; the token it returns is never stored, so
    // isAuthorized refuses it.
    server.route(QStringLiteral("/elsewhere/access-tokens"), QHttpServerRequest::Method::Post,
                 [state](const QHttpServerRequest&) {
                     ++state->redirectedRequests;
                     return QHttpServerResponse(
                         QJsonObject{{QStringLiteral("accessToken"), QStringLiteral("elsewhere")}});
                 });

    // Lets tests read the counters and the order of portfolio requests.
    server.route(QStringLiteral("/sim/public/stats"), QHttpServerRequest::Method::Get,
                 [state](const QHttpServerRequest&) {
                     return QHttpServerResponse(QJsonObject{
                         {QStringLiteral("tokenRequests"), state->tokenRequests},
                         {QStringLiteral("accountRequests"), state->accountRequests},
                         {QStringLiteral("redirectedRequests"), state->redirectedRequests},
                         {QStringLiteral("portfolioRequests"),
                          QJsonArray::fromStringList(state->portfolioRequests)}});
                 });
}

// A namespace-scope registrar adds this module before main runs; the names listed here are the
// only ones of this module that --scenario accepts.
const SimModuleRegistrar registrar({
    "public-api",
    {
        {"public-secret-rejected", "the token exchange answers 401"},
        {"public-token-missing", "the token answer holds no token"},
        {"public-token-revoked", "the second portfolio answers 401 and the token is revoked"},
        {"public-server-error", "the second portfolio answers 500 with a long multi-line page"},
        {"public-malformed-json", "the account list is not JSON"},
        {"public-unexpected-root", "the account list is a JSON text, not an object"},
        {"public-no-accounts", "the account list holds no usable account"},
        {"public-bare-array", "the account list is a bare JSON array"},
        {"public-odd-account-id", "an account identifier with a blank, '?' and '#'"},
        {"public-empty", "every account is empty, with zero totals"},
        {"public-silent", "the API accepts requests and never answers"},
        {"public-redirect-elsewhere", "the token exchange redirects (307) to another origin"},
        {"public-rate-limited", "the account list answers 429 with Retry-After: 120"},
        {"public-rate-limited-no-retry-after", "the account list answers 429 without Retry-After"},
        {"public-unavailable", "the account list answers 503"},
    },
    install,
});

}  // namespace

}  // namespace holdara::sim
