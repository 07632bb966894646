// The simulated Fidelity web site: a sign-in page whose form sets the session
// cookies, a positions page whose own scripts load JSON through fetch and
// XMLHttpRequest and render rows, the context and position endpoints, and a
// few plain pages the page-script tests load.
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <chrono>
#include <memory>

#include "sim/sim_module.h"
#include "sim/sim_responders.h"

namespace holdara::sim {

namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponse::StatusCode;

// Simulates a brokerage web site on a QHttpServer for tests and demos. install builds one
// SiteState per server, shared by pointer among every route lambda and timer. The sign-in form
// handler mints a random session token, keeps it in that state and sets it as a cookie, and the
// positions page and JSON endpoints check the cookie against the kept tokens. Scenario flags from
// SimContext are read once at install and decide delays, empty answers, HTML answers in place of
// JSON, and a later break scheduled by the first sign-in. Test-only /sim routes change prices,
// break the account at once, and read counters and the request log.
const QString scenarioExpired = QStringLiteral("fidelity-session-expired");
const QString scenarioHtml = QStringLiteral("fidelity-html-answers");
const QString scenarioEmpty = QStringLiteral("fidelity-empty");
const QString scenarioSlow = QStringLiteral("fidelity-slow-first-load");
const QString scenarioExpires = QStringLiteral("fidelity-session-expires");
const QString scenarioPageChanged = QStringLiteral("fidelity-page-changed");
// How long the account works as usual before a scenario that breaks it later does.
constexpr std::chrono::minutes breaksAfter{2};

// How the positions page loads its data: when the site answers and how the
// page's own script spaces its requests.
struct PagePlan {
    // Passed to respondLater for every holdings request, so with three parts each part is held
    // this long after its own request arrives.
    std::chrono::milliseconds holdingsDelay{0};  // each part's
    // Also written into the page's script as "parts" and passed to holdings() to decide how the
    // three holdings are split.
    int holdingsParts = 1;                       // 1 to 3
    int gapMs = 0;  // the page's pause, nothing in flight, before each of its requests
    // Only POST calls to GetPositions use it; every other position endpoint answers with no delay.
    std::chrono::milliseconds positionsDelay{0};  // GetPositions' answer to a POST
};

// Flags are checked in a fixed order and later ones overwrite earlier fields. With spread-answers
// and late-answer both set the result is gapMs 500 and holdingsDelay 5500ms; with spread-answers
// and split-holdings it is 3 parts, gapMs 200 and 1100ms.
PagePlan planFor(const SimContext& context) {
    using namespace std::chrono_literals;
    PagePlan plan;
    if (context.has(QStringLiteral("fidelity-spread-answers"))) {
        plan.gapMs = 500;
        plan.holdingsDelay = 2000ms;
    }
    if (context.has(QStringLiteral("fidelity-split-holdings"))) {
        plan.holdingsParts = 3;
        plan.gapMs = 200;
        plan.holdingsDelay = 1100ms;
    }
    // Overrides any delay set above but keeps their parts and gap.
    if (context.has(QStringLiteral("fidelity-late-answer"))) plan.holdingsDelay = 5500ms;
    if (context.has(QStringLiteral("fidelity-late-positions"))) plan.positionsDelay = 500ms;
    return plan;
}

// Served as a page, used as the redirect target of a rejected sign-in, and used as the prefix of
// the signed-out redirect from the positions page.
const char* const signInPath = "/prgw/digital/login/full-page";
const char* const positionsPath = "/ftgw/digital/portfolio/positions";

// One instance per install call, held by shared_ptr in every route lambda and timer so it outlives
// install.
struct SiteState {
    // Tokens minted by the sign-in submit route; emptied by lapseSessions, so tokens issued before
    // a lapse stay refused even after a later sign-in.
    QSet<QByteArray> sessions;
    QJsonArray endpointRequests;  // every call of the four position endpoints
    // Only consulted, and only cleared, when the slow-first-load scenario is on, because of the
    // short-circuit in the positions route.
    bool firstPositionsLoad = true;
    // Set by lapseSessions and cleared again by the next successful sign-in.
    bool sessionsLapsed = false;    // every session signed in so far is refused
    // Never cleared once set; read through the empty lambda, so it empties the context, holdings
    // and position answers and the page's card.
    bool pageChanged = false;       // pages and answers hold no holdings
    // Ensures the first sign-in starts the delayed break timers and later sign-ins start none.
    bool breakScheduled = false;    // a scenario that breaks the account later has started
    QHash<QString, double> prices;  // last prices set through /sim/fidelity/price
    // Counted before the sign-in check, so redirected requests count too; reported by
    // /sim/fidelity/stats.
    int positionsPageLoads = 0;     // requests of the positions page, signed in or not
};

// Every holding's last price, as the site has it now.
using Prices = QHash<QString, double>;

// Reads from the Qt resource folder; a missing file gives an empty body rather than an error, so
// the route still answers 200.
QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/sim/data/fidelity/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QHttpServerResponse html(const QByteArray& body, Status status = Status::Ok) {
    return QHttpServerResponse("text/html; charset=utf-8", body, status);
}

// Anything that is not an array goes through toObject, so a scalar would be sent as {}; every
// caller here passes an object or an array.
QHttpServerResponse json(const QJsonValue& value, Status status = Status::Ok) {
    const QByteArray body = value.isArray()
                                ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return QHttpServerResponse("application/json", body, status);
}

// A 302 with only a Location header and no body.
QHttpServerResponse redirect(const QByteArray& location) {
    QHttpServerResponse response(Status::Found);
    response.addHeader("Location", location);
    return response;
}

// Scans every Cookie header case-insensitively, splits on ';', trims, and returns the value of the
// first pair named exactly `name`. For "a=1; FC_SESSION=abc" it returns "abc"; matching on name
// plus '=' keeps FC_SESSIONX from matching. No such cookie gives an empty array, which signedIn
// treats as signed out.
QByteArray cookieValue(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare("cookie", Qt::CaseInsensitive) != 0) continue;
        for (const QByteArray& part : value.split(';')) {
            const QByteArray trimmed = part.trimmed();
            if (trimmed.startsWith(name + '=')) return trimmed.mid(name.size() + 1);
        }
    }
    return {};
}

QJsonObject position(const Prices& prices, const char* symbol, double quantity, double last,
                     double day, double dayPct, const char* description) {
    // A price set through /sim/fidelity/price replaces the default, and marketVal follows it: AAPL
    // with 10 shares at 191.25 gives 1912.5, while the day's gain stays fixed.
    last = prices.value(QLatin1String(symbol), last);
    return QJsonObject{{QStringLiteral("symbol"), QLatin1String(symbol)},
                       {QStringLiteral("quantity"), quantity},
                       {QStringLiteral("lastPrice"), last},
                       {QStringLiteral("marketVal"), quantity * last},
                       {QStringLiteral("todaysGainLoss"), day},
                       {QStringLiteral("todaysGainLossPct"), dayPct},
                       {QStringLiteral("securityDescription"), QLatin1String(description)}};
}

QJsonObject asset(const char* number, const char* type, const char* subType, const char* name,
                  double day, double dayPct) {
    return QJsonObject{{QStringLiteral("acctNum"), QLatin1String(number)},
                       {QStringLiteral("acctType"), QLatin1String(type)},
                       {QStringLiteral("acctSubType"), QLatin1String(subType)},
                       {QStringLiteral("preferenceDetail"),
                        QJsonObject{{QStringLiteral("name"), QLatin1String(name)}}},
                       {QStringLiteral("gainLossBalanceDetail"),
                        QJsonObject{{QStringLiteral("todaysGainLoss"), day},
                                    {QStringLiteral("todaysGainLossPct"), dayPct}}}};
}

// With `empty` false the college plan goes in at index 1, giving brokerage, college, external,
// joint in that order.
QJsonObject contextAnswer(bool empty) {
    QJsonArray assets{
        asset("X12345678", "Brokerage", "Individual", "Individual Brokerage", 5.0, 0.07),
        asset("EXT000999", "External", "Bank", "Outside Bank", 0, 0),
        asset("123-45678", "Brokerage", "Joint", "Joint Dashed", 0, 0)};
    // An empty portfolio has no college plan either: its balance would count as a holding.
    if (!empty)
        assets.insert(1, asset("529000111", "529", "College", "College Savings", 5.0, 0.27));
    // 8725 is the sum of the default market values of the three holdings (1905 + 5000 + 1820); it
    // does not follow prices set later.
    const double total = empty ? 0 : 8725.0;
    return QJsonObject{
        {QStringLiteral("getContext"),
         QJsonObject{
             {QStringLiteral("person"),
              QJsonObject{
                  {QStringLiteral("assets"), assets},
                  {QStringLiteral("customerAttrDetail"),
                   QJsonObject{
                       {QStringLiteral("externalCustomerID"), QStringLiteral("sim-customer-7")}}},
                  {QStringLiteral("balances"),
                   QJsonObject{{QStringLiteral("balanceDetail"),
                                QJsonObject{{QStringLiteral("gainLossBalanceDetail"),
                                             QJsonObject{{QStringLiteral("totalMarketVal"), total},
                                                         {QStringLiteral("todaysGainLoss"), 10.0},
                                                         {QStringLiteral("todaysGainLossPct"),
                                                          0.11}}}}}}}}}}}};
}

// The holdings answer; with `parts` over 1, the `part`-th (from 1) of that
// many answers, each with one of the three holdings.
QJsonObject holdings(const Prices& prices, bool empty, int part = 1, int parts = 1) {
    // Both account entries are always present, with empty arrays when the account is empty or a
    // part holds none of their holdings.
    QJsonArray brokerage;
    QJsonArray college;
    if (!empty) {
        const QJsonObject all[] = {
            position(prices, "AAPL", 10, 190.5, 12.5, 0.66, "Apple Inc"),
            position(prices, "VTI", 20, 250, -30, -0.6, "Vanguard Total Stock Market ETF"),
            position(prices, "FZROX", 100, 18.2, 5, 0.27, "Fidelity Zero Total Market Index")};
        // Index order decides the split: AAPL and VTI go to the brokerage account, FZROX to the
        // college plan.
        for (int i = 0; i < 3; ++i) {
            // With three parts, part 2 keeps only VTI, so that answer has one brokerage row and an
            // empty college list.
            if (parts > 1 && i != part - 1) continue;
            (i < 2 ? brokerage : college).append(all[i]);
        }
    }
    return QJsonObject{
        {QStringLiteral("portfolioDetail"),
         QJsonObject{
             {QStringLiteral("accountDetails"),
              QJsonArray{QJsonObject{{QStringLiteral("acctNum"), QStringLiteral("X12345678")},
                                     {QStringLiteral("positionDetails"), brokerage}},
                         QJsonObject{{QStringLiteral("acctNum"), QStringLiteral("529000111")},
                                     {QStringLiteral("positionDetails"), college}}}}}}};
}

// The answer of GetPositions to a POST: the positions of the accounts asked for.
QJsonObject positionsFor(const Prices& prices, const QByteArray& body, bool empty) {
    QJsonArray accounts;
    // A body that is not JSON, or has no acctList, yields an empty list and so {"accounts":[]}.
    const QJsonArray asked =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("acctList")).toArray();
    // Each asked entry is echoed back in order, duplicates included; an entry without acctNum
    // gives an empty number.
    for (const QJsonValue& entry : asked) {
        const QString number = entry.toObject().value(QStringLiteral("acctNum")).toString();
        QJsonArray rows;
        // Only the individual brokerage account gets a row, and it is MSFT, which the holdings
        // answer never contains.
        if (!empty && number == QLatin1String("X12345678")) {
            rows.append(position(prices, "MSFT", 4, 410, 6, 0.37, "Microsoft Corp"));
        }
        accounts.append(
            QJsonObject{{QStringLiteral("acctNum"), number}, {QStringLiteral("positions"), rows}});
    }
    return QJsonObject{{QStringLiteral("accounts"), accounts}};
}

// {"symbol":"aaa..."} of exactly `size` characters (at least 13).
QByteArray paddedBody(qsizetype size) {
    // The prefix is 11 characters and the closing quote and brace add 2, so size 20 gives 7 'a's;
    // any size under 13 still gives the 13-character body with no 'a'.
    QByteArray body = "{\"symbol\":\"";
    body.append(QByteArray(qMax<qsizetype>(0, size - body.size() - 2), 'a'));
    body.append("\"}");
    return body;
}

void install(QHttpServer& server, const SimContext& context) {
    auto state = std::make_shared<SiteState>();
    const bool expired = context.has(scenarioExpired);
    const bool htmlAnswers = context.has(scenarioHtml);
    const bool emptyAccount = context.has(scenarioEmpty);
    const bool slow = context.has(scenarioSlow);
    // Evaluated on each request, so a page change after install takes effect on the next answer.
    auto empty = [state, emptyAccount] { return emptyAccount || state->pageChanged; };
    const PagePlan plan = planFor(context);

    // The expired scenario refuses every request whatever cookie it carries.
    auto signedIn = [state, expired](const QHttpServerRequest& request) {
        const QByteArray token = cookieValue(request, "FC_SESSION");
        return !expired && !state->sessionsLapsed && !token.isEmpty() &&
               state->sessions.contains(token);
    };

    // Breaking the account later: at once for the tests, after a while in a demo.
    auto lapseSessions = [state] {
        state->sessionsLapsed = true;
        state->sessions.clear();
    };
    auto changePage = [state] { state->pageChanged = true; };
    // std::exchange returns the old flag, so only the first call schedules anything; without
    // either scenario it just sets the flag. The timers fire two minutes after that first sign-in.
    auto breakLater = [state, lapseSessions, changePage, expires = context.has(scenarioExpires),
                       changes = context.has(scenarioPageChanged)] {
        if (std::exchange(state->breakScheduled, true)) return;
        if (expires) QTimer::singleShot(breaksAfter, lapseSessions);
        if (changes) QTimer::singleShot(breaksAfter, changePage);
    };
    // Breaks the account at once whether or not a break scenario is active.
    server.route(QStringLiteral("/sim/fidelity/lapse-sessions"), Method::Post, [lapseSessions] {
        lapseSessions();
        return QHttpServerResponse(Status::NoContent);
    });
    server.route(QStringLiteral("/sim/fidelity/change-page"), Method::Post, [changePage] {
        changePage();
        return QHttpServerResponse(Status::NoContent);
    });

    // A new last price for one holding, as the market moves: ?symbol=AAPL&last=191.25
    server.route(QStringLiteral("/sim/fidelity/price"), Method::Post,
                 [state](const QHttpServerRequest& request) {
                     const QUrlQuery query = request.query();
                     bool ok = false;
                     const double last = query.queryItemValue(QStringLiteral("last")).toDouble(&ok);
                     const QString symbol = query.queryItemValue(QStringLiteral("symbol"));
                     // !(last > 0) also rejects NaN; zero, negative or unparsable prices and a
                     // missing symbol give 400.
                     if (!ok || !(last > 0) || symbol.isEmpty()) {
                         return QHttpServerResponse(Status::BadRequest);
                     }
                     // The symbol is not checked, so any symbol is stored, though only the four
                     // symbols built by position() are ever read back.
                     state->prices.insert(symbol, last);
                     return QHttpServerResponse(Status::NoContent);
                 });

    server.route(QLatin1String(signInPath),
                 [] { return html(resource(QStringLiteral("signin.html"))); });

    server.route(
        QStringLiteral("/prgw/digital/login/submit"), Method::Post,
        [state, breakLater](const QHttpServerRequest& request) {
            // The form is parsed from the raw body as a URL query; any non-empty username and
            // password are accepted.
            const QUrlQuery form(QString::fromUtf8(request.body()));
            if (form.queryItemValue(QStringLiteral("username")).isEmpty() ||
                form.queryItemValue(QStringLiteral("password")).isEmpty()) {
                return redirect(signInPath);
            }
            // A random 64-bit value in hex; leading zeros are dropped, so tokens can be shorter
            // than 16 characters.
            const QByteArray token =
                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
            state->sessions.insert(token);
            // Lets the new session pass signedIn after a lapse; older tokens were already removed
            // from sessions.
            state->sessionsLapsed = false;
            breakLater();
            QHttpServerResponse response = redirect(positionsPath);
            response.addHeader("Set-Cookie",
                               "FC_SESSION=" + token + "; Path=/; HttpOnly; SameSite=Lax");
            // Neither FC_PREFS nor FC_DEVICE is read by any route here; FC_DEVICE carries the
            // token's first six hex characters.
            response.addHeader("Set-Cookie", "FC_PREFS=layout-compact; Path=/; Max-Age=86400");
            response.addHeader("Set-Cookie",
                               "FC_DEVICE=" + token.left(6) + "; Path=/; Max-Age=86400; Secure");
            return response;
        });

    // Handed to the page so its script knows how many /api/extra/<index> answers there are.
    const qsizetype extraAnswers = context.fidelityAnswers.size();
    server.route(
        QLatin1String(positionsPath),
        [state, signedIn, slow, empty, htmlAnswers, extraAnswers, plan](
            const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            // Counted before the sign-in check, so every request counts, redirects included.
            ++state->positionsPageLoads;
            QByteArray page;
            QByteArray location;
            if (!signedIn(request)) {
                location = QByteArray(signInPath) + "?AuthRedUrl=" + positionsPath;
            } else {
                page = resource(QStringLiteral("positions.html"));
                // The card holds a holding only where the site answers at all.
                if (!empty() && !htmlAnswers) {
                    page.replace(
                        "/*CARD*/null",
                        R"({"symbol":"FXAIX","quantity":12,"lastPrice":180,"marketVal":2160})");
                }
                page.replace("/*EXTRA*/0", QByteArray::number(extraAnswers));
                // Exact-text replacements; a page lacking a marker is sent unchanged. With
                // split-holdings on this writes {"gapMs":200,"parts":3}.
                page.replace("/*PLAN*/{}",
                             "{\"gapMs\":" + QByteArray::number(plan.gapMs) +
                                 ",\"parts\":" + QByteArray::number(plan.holdingsParts) + "}");
            }
            // Captures page and location by value so it can still run from the timer after the
            // handler has returned.
            auto answer = [page, location](QHttpServerResponder& r) {
                if (!location.isEmpty()) {
                    r.write(QHttpServerResponder::HeaderList{{"Location", location}},
                            QHttpServerResponder::StatusCode::Found);
                } else {
                    r.write(page, "text/html; charset=utf-8");
                }
            };
            // In the slow scenario the very first positions request is delayed whether signed in
            // or not, and every later one is answered at once.
            const bool delay = slow && std::exchange(state->firstPositionsLoad, false);
            if (!delay) {
                answer(responder);
                return;
            }
            // The responder is move-only, so it is moved into a shared_ptr that the copyable timer
            // lambda can hold.
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            QTimer::singleShot(4000, [held, answer] { answer(*held); });
        });

    server.route(QStringLiteral("/ftgw/digital/portfolio/app.js"), [] {
        return QHttpServerResponse("text/javascript", resource(QStringLiteral("positions.js")));
    });
    server.route(QStringLiteral("/ftgw/digital/portfolio/frame"),
                 [] { return html(resource(QStringLiteral("frame.html"))); });

    // The JSON endpoints answer a signed-out caller with the sign-in page, as the site does.
    auto guarded = [signedIn, htmlAnswers](const QHttpServerRequest& request, auto make) {
        if (htmlAnswers || !signedIn(request)) return html(resource(QStringLiteral("signin.html")));
        return make();
    };

    server.route(QStringLiteral("/ftgw/digital/portfolio/api/GetContext"),
                 [guarded, empty](const QHttpServerRequest& request) {
                     return guarded(request, [empty] { return json(contextAnswer(empty())); });
                 });
    server.route(QStringLiteral("/ftgw/digital/portfolio/api/holdings"),
                 [state, guarded, empty, plan](const QHttpServerRequest& request,
                                               QHttpServerResponder&& responder) {
                     // A missing or non-numeric part parses as 0 and becomes 1, and 7 becomes 3;
                     // with one part the value is ignored.
                     const int part = qBound(
                         1, request.query().queryItemValue(QStringLiteral("part")).toInt(), 3);
                     // The answer is built now and only its sending is delayed, so a price or page
                     // change during the delay is not reflected.
                     respondLater(std::move(responder), plan.holdingsDelay, guarded(request, [&] {
                                      return json(holdings(state->prices, empty(), part,
                                                           plan.holdingsParts));
                                  }));
                 });
    server.route(QStringLiteral("/ftgw/digital/portfolio/api/balances"),
                 [guarded](const QHttpServerRequest& request) {
                     return guarded(request, [] {
                         return json(QJsonObject{{QStringLiteral("balances"),
                                                  QJsonObject{{QStringLiteral("frameTotal"), 1}}}});
                     });
                 });

    // The answers of --fidelity-answers, by their place in the folder.
    server.route(
        QStringLiteral("/ftgw/digital/portfolio/api/extra/<arg>"),
        [guarded, answers = context.fidelityAnswers](int index, const QHttpServerRequest& request) {
            // Out-of-range indexes give 404 only to signed-in callers; signed-out callers still
            // get the sign-in page.
            return guarded(request, [&] {
                if (index < 0 || index >= answers.size()) {
                    return QHttpServerResponse(Status::NotFound);
                }
                return QHttpServerResponse("application/json", answers[index]);
            });
        });

    // Four routes share one handler; each logs every call, signed in or not, before answering.
    for (const char* path : {"GetPosition", "GetPositions", "positions", "GetAccountPositions"}) {
        const QString name = QLatin1String(path);
        server.route(
            QStringLiteral("/ftgw/digital/portfolio/api/") + name,
            [state, guarded, name, empty, plan](const QHttpServerRequest& request,
                                                QHttpServerResponder&& responder) {
                const bool post = request.method() == Method::Post;
                state->endpointRequests.append(
                    QJsonObject{{QStringLiteral("path"), name},
                                {QStringLiteral("method"),
                                 post ? QStringLiteral("POST") : QStringLiteral("GET")},
                                {QStringLiteral("body"), QString::fromUtf8(request.body())}});
                // Only a POST to GetPositions returns positions and uses the positions delay; a
                // GET falls through to the "nothing here" answer.
                const bool positions = name == QLatin1String("GetPositions") && post;
                respondLater(
                    std::move(responder),
                    positions ? plan.positionsDelay : std::chrono::milliseconds(0),
                    guarded(request, [&] {
                        // GetPosition answers 404 with a JSON error to every signed-in call,
                        // whatever its method.
                        if (name == QLatin1String("GetPosition")) {
                            return json(QJsonObject{{QStringLiteral("error"),
                                                     QStringLiteral("no such operation")}},
                                        Status::NotFound);
                        }
                        if (positions) {
                            return json(positionsFor(state->prices, request.body(), empty()));
                        }
                        return json(
                            QJsonObject{{QStringLiteral("accounts"), QJsonArray()},
                                        {QStringLiteral("note"), QStringLiteral("nothing here")}});
                    }));
            });
    }

    // For the tests: how often the positions page was asked for.
    server.route(QStringLiteral("/sim/fidelity/stats"), Method::Get, [state] {
        return json(QJsonObject{{QStringLiteral("positionsPageLoads"), state->positionsPageLoads}});
    });
    // For the tests: what the four endpoints were asked, oldest first.
    server.route(QStringLiteral("/sim/fidelity/endpoint-requests"),
                 [state] { return json(state->endpointRequests); });
    // Echoes `body`, or answers `size` characters of JSON, with `status` (200
    // when not given); any last path segment.
    server.route(
        QStringLiteral("/sim/echo/<arg>"), [](const QString&, const QHttpServerRequest& request) {
            const QUrlQuery query = request.query();
            // size wins over body when both are given; a non-numeric size parses as 0 and gives
            // the 13-character body.
            const QByteArray body =
                query.hasQueryItem(QStringLiteral("size"))
                    ? paddedBody(query.queryItemValue(QStringLiteral("size")).toLongLong())
                    : query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).toUtf8();
            // A missing, non-numeric or out-of-range status (below 200 or 600 and above) falls
            // back to 200.
            const int status = query.queryItemValue(QStringLiteral("status")).toInt();
            return QHttpServerResponse("application/json", body,
                                       status >= 200 && status < 600 ? Status(status) : Status::Ok);
        });
    server.route(QStringLiteral("/sim/blank"),
                 [] { return html(resource(QStringLiteral("blank.html"))); });
    server.route(QStringLiteral("/sim/nobody.svg"), [] {
        return QHttpServerResponse("image/svg+xml", resource(QStringLiteral("nobody.svg")));
    });
}

// Registers the module name, a description of each scenario flag read above, and install.
const SimModuleRegistrar registrar(
    {"fidelity",
     {{"fidelity-session-expired",
       "every Fidelity session is refused, as after the site expired it"},
      {"fidelity-html-answers", "the Fidelity JSON endpoints answer with an HTML sign-in page"},
      {"fidelity-empty", "the Fidelity account holds no positions"},
      {"fidelity-slow-first-load", "the first Fidelity positions page answers after 4 seconds"},
      {"fidelity-session-expires",
       "two minutes after the first sign-in every Fidelity session is refused (POST "
       "/sim/fidelity/lapse-sessions does it at once)"},
      {"fidelity-page-changed",
       "two minutes after the first sign-in the positions page holds no holdings (POST "
       "/sim/fidelity/change-page does it at once)"},
      {"fidelity-spread-answers",
       "the positions page's answers come over 3 seconds, with pauses between its requests"},
      {"fidelity-split-holdings",
       "the positions page's holdings come in three answers, the last after about 4 seconds"},
      {"fidelity-late-answer", "the positions page's holdings answer comes after 5.5 seconds"},
      {"fidelity-late-positions", "GetPositions answers a POST after 500 milliseconds"}},
     install});

}  // namespace

}  // namespace holdara::sim
