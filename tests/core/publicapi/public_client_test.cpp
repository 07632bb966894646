/*
 * Exercises the broker client in two layers. The first covers pure helpers that build URLs, decode
 * JSON bodies and fold accounts and positions into a snapshot. The second runs full fetchSnapshot
 * calls against a simulated API process, with the real keyring as the token cache. A fetch
 * exchanges the secret for a token, lists the accounts, then requests each account's portfolio in
 * turn, stopping at the first failure. The fixture clears the cached token around every test and
 * points the clock at its now field, so tests steer token expiry by assigning to now.
 */
#include "publicapi/public_client.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimeZone>
#include <QTimer>

#include "base/clock.h"
#include "net/network.h"
#include "store/keyring_store.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"

namespace holdara {
namespace {

using test::runTask;
using test::SimProcess;

// The secret the simulator accepts; any other is refused, as WrongSecretIsRejected shows.
const QString demoSecret = QStringLiteral("demo-secret");
// Token cache bound to the same keyring entry that the fixture clears.
const PublicClient::TokenCache keyring = KeyringItem::of(KeyringStore::Key::publicToken);

// Runs decodeObject on literal JSON with a chosen status, so any PublicClientError it throws
// carries that status.
PublicClient::Body body(const char* json, int status = 200) {
    return PublicClient::decodeObject(QByteArray(json), status);
}

// ---- pieces without network ----

TEST(PublicClientURLs, PathsAreAppendedToTheBase) {
    const QUrl base(QStringLiteral("https://api.example.test"));
    EXPECT_EQ(PublicClient::authURL(base).toString(),
              "https://api.example.test/userapiauthservice/personal/access-tokens");
    EXPECT_EQ(PublicClient::accountsURL(base).toString(),
              "https://api.example.test/userapigateway/trading/account");
    EXPECT_EQ(PublicClient::portfolioURL(base, QStringLiteral("5PW41870")).toString(),
              "https://api.example.test/userapigateway/trading/5PW41870/portfolio/v2");
}

// The id is percent-encoded as a single path segment. Slash, space, ?, = and # are escaped, and an
// existing % becomes %25. As a result, no id can add segments, a query or a fragment.
TEST(PublicClientURLs, AccountIdentifierStaysOneSegment) {
    const QUrl base(QStringLiteral("http://127.0.0.1:9"));
    const struct {
        const char* id;
        const char* encodedPath;
    } cases[] = {
        {"../account", "/userapigateway/trading/..%2Faccount/portfolio/v2"},
        {"A B?x=1#y", "/userapigateway/trading/A%20B%3Fx%3D1%23y/portfolio/v2"},
        {"a/b", "/userapigateway/trading/a%2Fb/portfolio/v2"},
        {"%2F", "/userapigateway/trading/%252F/portfolio/v2"},
    };
    for (const auto& c : cases) {
        const QUrl url = PublicClient::portfolioURL(base, QString::fromUtf8(c.id));
        EXPECT_EQ(url.path(QUrl::FullyEncoded), QLatin1String(c.encodedPath)) << c.id;
        EXPECT_FALSE(url.hasQuery()) << c.id;
        EXPECT_FALSE(url.hasFragment()) << c.id;
    }
}

TEST(PublicClientURLs, DotSegmentsAndEmptyIdentifiersAreRefused) {
    // An empty id, or one that is a current or parent dot segment, throws invalidAccountId instead
    // of producing a URL.
    for (const char* id : {"", ".", ".."}) {
        try {
            PublicClient::portfolioURL(QUrl(QStringLiteral("http://127.0.0.1:9")),
                                       QString::fromUtf8(id));
            ADD_FAILURE() << "accepted '" << id << "'";
        } catch (const PublicClientError& e) {
            EXPECT_EQ(e.kind(), PublicClientError::Kind::invalidAccountId);
        }
    }
}

TEST(PublicClientDecode, ArrayIsWrappedAsAccounts) {
    // A bare array at the root is wrapped under an accounts key, so extractAccounts reads both
    // answer shapes the same way.
    const auto wrapped = body(R"([{"accountId":"A1"}])");
    EXPECT_EQ(wrapped.keys(), QStringList{QStringLiteral("accounts")});
    ASSERT_EQ(PublicClient::extractAccounts(wrapped).size(), 1);
}

TEST(PublicClientDecode, OtherRootsAndSyntaxErrors) {
    // String, number, null and boolean roots throw a PublicClientError with the given status and a
    // fixed text. Truncated or empty input throws DecodingError instead.
    for (const char* root : {"\"text\"", "42", "null", "true"}) {
        try {
            body(root, 201);
            ADD_FAILURE() << root;
        } catch (const PublicClientError& e) {
            EXPECT_EQ(e.status(), 201);
            EXPECT_EQ(e.responseText(), "Unexpected JSON root");
        }
    }
    EXPECT_THROW(body("{\"accounts\": ["), DecodingError);
    EXPECT_THROW(body(""), DecodingError);
}

TEST(PublicClientToken, EitherSpellingElseSortedKeysInTheError) {
    // accessToken wins when it is a string; a non-string value falls through to access_token.
    EXPECT_EQ(PublicClient::tokenFrom(body(R"({"accessToken":"t1","access_token":"t2"})")), "t1");
    EXPECT_EQ(PublicClient::tokenFrom(body(R"({"accessToken":5,"access_token":"t2"})")), "t2");
    try {
        // When neither key holds a usable string, the error lists all of the answer's keys sorted,
        // including the null accessToken.
        PublicClient::tokenFrom(body(R"({"zeta":1,"alpha":"x","accessToken":null})"));
        ADD_FAILURE();
    } catch (const PublicClientError& e) {
        EXPECT_EQ(e.status(), 200);
        EXPECT_EQ(e.responseText(),
                  R"(Token response missing accessToken: ["accessToken", "alpha", "zeta"])");
    }
}

TEST(PublicClientToken, RequestBody) {
    // The secret is JSON-escaped, and the validity is always 60 minutes.
    EXPECT_EQ(PublicClient::tokenRequestBody(QStringLiteral("s\"1")),
              R"({"secret":"s\"1","validityInMinutes":60})");
}

TEST(PublicClientAccounts, IdentifiersTypesAndSkips) {
    // A string accountId wins; otherwise a string account_id is used, and entries with neither are
    // skipped, as are non-objects. Type and subtype also prefer the camel-case string and fall
    // back to snake case, so entry B gets TREASURY because its accountType is a number.
    const auto accounts = PublicClient::extractAccounts(body(R"({"accounts":[
        {"accountId": 12, "account_id": "snake", "account_type": "ROTH_IRA"},
        {"accountId": 12},
        "not an object",
        {"accountId": "A", "accountType": "BROKERAGE", "brokerageAccountType": "MARGIN",
         "brokerage_account_type": "CASH"},
        {"account_id": "B", "accountType": 3, "account_type": "TREASURY",
         "brokerage_account_type": "CASH"}
    ]})"));
    ASSERT_EQ(accounts.size(), 3);
    EXPECT_EQ(accounts[0], (PublicAccount{"snake", QStringLiteral("ROTH_IRA"), std::nullopt}));
    EXPECT_EQ(accounts[1],
              (PublicAccount{"A", QStringLiteral("BROKERAGE"), QStringLiteral("MARGIN")}));
    EXPECT_EQ(accounts[2],
              (PublicAccount{"B", QStringLiteral("TREASURY"), QStringLiteral("CASH")}));
    // An accounts value that is not an array yields an empty list rather than an error.
    EXPECT_TRUE(PublicClient::extractAccounts(body(R"({"accounts":{}})")).isEmpty());
}

TEST(PublicClientPositions, RowsAsTheBrokerWritesThem) {
    // A row needs an instrument whose symbol is a string that is non-empty after trimming. The
    // name falls back to the symbol only when it is absent, not when it is empty. Numbers may
    // arrive as numeric or currency strings. lastPrice may be a number or an object with a
    // lastPrice key; an object with another key gives 0. marketValue is currentValue when present,
    // so row two gives 30 rather than 3 × 7. Otherwise it is quantity × lastPrice, as in 2 × 12.5
    // = 25. A non-object positionDailyGain gives 0.
    const struct {
        const char* row;
        bool accepted;
        const char* symbol;
        const char* name;
        double quantity, lastPrice, marketValue, dayValue, dayPercent;
    } cases[] = {
        {R"({"instrument":{"symbol":"AAPL","name":"Apple"},"quantity":"2",
             "lastPrice":{"lastPrice":12.5}})",
         true, "AAPL", "Apple", 2, 12.5, 25, 0, 0},
        {R"({"instrument":{"symbol":" VTI \n"},"quantity":3,"lastPrice":7,"currentValue":"$30.00",
             "positionDailyGain":{"gainValue":"-1.5","gainPercentage":"-4.76"}})",
         true, "VTI", "VTI", 3, 7, 30, -1.5, -4.76},
        {R"({"instrument":{"symbol":"X","name":""},"quantity":4,"lastPrice":{"price":9}})", true,
         "X", "", 4, 0, 0, 0, 0},
        {R"({"instrument":{"symbol":"Y"},"quantity":1,"lastPrice":2,"positionDailyGain":5})", true,
         "Y", "Y", 1, 2, 2, 0, 0},
        {R"({"quantity":1})", false, "", "", 0, 0, 0, 0, 0},
        {R"({"instrument":{},"quantity":1})", false, "", "", 0, 0, 0, 0, 0},
        {R"({"instrument":{"symbol":5}})", false, "", "", 0, 0, 0, 0, 0},
        {R"({"instrument":{"symbol":" \n "}})", false, "", "", 0, 0, 0, 0, 0},
        {R"([1,2])", false, "", "", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        simdjson::dom::parser parser;
        const auto position =
            PublicClient::parsePosition(parser.parse(std::string_view(c.row)).value(), "ACC");
        ASSERT_EQ(position.has_value(), c.accepted) << c.row;
        if (!position) continue;
        EXPECT_EQ(position->symbol, QLatin1String(c.symbol)) << c.row;
        EXPECT_EQ(position->name, QLatin1String(c.name)) << c.row;
        EXPECT_DOUBLE_EQ(position->quantity, c.quantity) << c.row;
        EXPECT_DOUBLE_EQ(position->lastPrice, c.lastPrice) << c.row;
        EXPECT_DOUBLE_EQ(position->marketValue, c.marketValue) << c.row;
        EXPECT_DOUBLE_EQ(position->dayChangeValue, c.dayValue) << c.row;
        EXPECT_DOUBLE_EQ(position->dayChangePercent, c.dayPercent) << c.row;
        // parsePosition leaves accountName unset; portfolioFrom fills it in.
        EXPECT_EQ(position->accountId, QStringLiteral("ACC"));
        EXPECT_FALSE(position->accountName.has_value());
    }
}

TEST(PublicClientPortfolio, AccountTypeFromTheAnswerAndDayMove) {
    const PublicAccount account{"A1", QStringLiteral("BROKERAGE"), QStringLiteral("MARGIN")};
    // The accountType inside the portfolio answer takes the place of the listed account's type
    // when naming positions, so the label is Roth IRA with no margin suffix.
    const auto portfolio = PublicClient::portfolioFrom(body(R"({
        "accountType": "ROTH_IRA", "totalAccountValue": "1,000.00", "cash": 100,
        "positions": [
          {"instrument":{"symbol":"A"},"quantity":1,"currentValue":600,
           "positionDailyGain":{"gainValue":50}},
          {"instrument":{"symbol":"B"},"quantity":2,"lastPrice":{"lastPrice":150},
           "positionDailyGain":{"gainValue":-20}},
          {"quantity":1}
        ]})"),
                                                       account);
    ASSERT_EQ(portfolio.positions.size(), 2);
    EXPECT_EQ(portfolio.positions[0].accountName, QStringLiteral("Roth IRA"));
    // totalAccountValue may carry thousands separators.
    EXPECT_DOUBLE_EQ(portfolio.value, 1000);
    EXPECT_DOUBLE_EQ(portfolio.cash, 100);
    // day sums the gain values, 50 − 20 = 30, and the row without an instrument is dropped. The
    // positions are worth 600 from currentValue plus 2 × 150, which is 900, so the base is 900 −
    // 30 = 870.
    EXPECT_DOUBLE_EQ(portfolio.day, 30);
    EXPECT_EQ(portfolio.move.accountId, "A1");
    EXPECT_DOUBLE_EQ(portfolio.move.dayChangeValue, 30);
    // Base: the positions' value (900) less the day change.
    EXPECT_DOUBLE_EQ(portfolio.move.dayChangePercent, 30.0 / 870.0 * 100);

    // A non-string accountType and a non-array positions value leave no positions and a zero base,
    // and the percentage comes out as 0.
    const auto fallback =
        PublicClient::portfolioFrom(body(R"({"accountType": 7, "positions": "none"})"), account);
    EXPECT_TRUE(fallback.positions.isEmpty());
    EXPECT_DOUBLE_EQ(fallback.move.dayChangePercent, 0);
}

// Valid JSON the fast parser refuses is still read: a long number is its
// nearest double, one beyond a double's range is absent, an unpaired
// surrogate is U+FFFD.
TEST(PublicClientPortfolio, ValuesThatDoNotFitKeepTheRest) {
    const PublicAccount account{"A1", QStringLiteral("BROKERAGE"), std::nullopt};
    // requestId and x are too long for a 64-bit integer and are read as their nearest double.
    // totalAccountValue 1e400 is out of range and therefore absent, so value is 0. The value 2^64
    // for cash and for quantity is kept as a double.
    const auto portfolio = PublicClient::portfolioFrom(body(R"({
        "requestId": 123456789012345678901234567890, "totalAccountValue": 1e400,
        "cash": 18446744073709551616,
        "positions": [
          {"instrument":{"symbol":"A","name":"A \ud800 Corp","cusip":1e999},"quantity":2,
           "lastPrice":{"lastPrice":10},"currentValue":-1e400,"x":99999999999999999999},
          {"instrument":{"symbol":"B","name":"\udc00"},"quantity":18446744073709551616,
           "lastPrice":1}
        ]})"),
                                                       account);
    ASSERT_EQ(portfolio.positions.size(), 2);
    EXPECT_EQ(portfolio.positions[0].name, QStringLiteral("A \uFFFD Corp"));
    // currentValue −1e400 is absent, so the market value falls back to 2 × 10 = 20.
    EXPECT_DOUBLE_EQ(portfolio.positions[0].marketValue, 20);
    EXPECT_EQ(portfolio.positions[1].name, QStringLiteral("\uFFFD"));
    EXPECT_EQ(portfolio.positions[1].quantity, 18446744073709551616.0);
    EXPECT_EQ(portfolio.value, 0);
    EXPECT_EQ(portfolio.cash, 18446744073709551616.0);
}

// Positions from all accounts are merged and sorted by market value, largest first. Totals: value
// 450 + 100 = 550, day 10 − 2 = 8, percentage over 550 − 8 = 542, and cash 50 + 0.
TEST(PublicClientSnapshot, TotalsSortAndStatus) {
    const auto position = [](const char* symbol, double value, const char* account) {
        Position p;
        p.symbol = QString::fromLatin1(symbol);
        p.marketValue = value;
        p.accountId = QString::fromLatin1(account);
        return p;
    };
    const Position a = position("A", 100, "1");
    const Position b = position("B", 300, "1");
    const Position c = position("C", 100, "2");
    LoadedPortfolio first{{a, b}, 450, 50, 10, {"1", 10, 2.5}};
    LoadedPortfolio second{{c}, 100, 0, -2, {"2", -2, -2}};
    const auto snapshot = PublicClient::snapshotFrom({first, second});
    EXPECT_EQ(snapshot.broker, BrokerKind::publicBroker);
    ASSERT_EQ(snapshot.positions.size(), 3);
    EXPECT_EQ(snapshot.positions[0].symbol, "B");
    // Equal values keep account order.
    EXPECT_EQ(snapshot.positions[1].symbol, "A");
    EXPECT_EQ(snapshot.positions[2].symbol, "C");
    EXPECT_DOUBLE_EQ(snapshot.totalValue, 550);
    EXPECT_DOUBLE_EQ(snapshot.dayChangeValue, 8);
    EXPECT_DOUBLE_EQ(snapshot.dayChangePercent, 8.0 / 542.0 * 100);
    EXPECT_EQ(snapshot.cash, 50);
    EXPECT_EQ(snapshot.accountMoves->size(), 2);
    EXPECT_EQ(snapshot.status, SnapshotStatus::ok);
    EXPECT_FALSE(snapshot.message.has_value());

    // Cash alone is enough for the ok status.
    const auto cashOnly = PublicClient::snapshotFrom({LoadedPortfolio{{}, 500, 500, 0, {"3"}}});
    EXPECT_EQ(cashOnly.status, SnapshotStatus::ok);

    // Zero value with no positions gives the empty status and its message, and cash is present as
    // 0 rather than left unset.
    const auto empty = PublicClient::snapshotFrom({LoadedPortfolio{{}, 0, 0, 0, {"3"}}});
    EXPECT_EQ(empty.status, SnapshotStatus::empty);
    EXPECT_EQ(empty.message, QStringLiteral("No Public positions yet"));
    EXPECT_EQ(empty.cash, 0);
    EXPECT_DOUBLE_EQ(empty.dayChangePercent, 0);
}

// ---- against the simulated API, with the real keyring ----

class PublicClientSim : public ::testing::Test {
protected:
    // Starting without a token makes every test begin with a secret exchange. The clock reads the
    // now field on each call.
    void SetUp() override {
        runTask(KeyringStore::remove(KeyringStore::Key::publicToken));
        Clock::setSource([this] { return now; });
    }
    // Puts the default clock back and leaves no token behind for later tests.
    void TearDown() override {
        Clock::setSource({});
        runTask(KeyringStore::remove(KeyringStore::Key::publicToken));
    }

    static PublicClient::Endpoint endpoint(const SimProcess& sim) {
        return PublicClient::Endpoint{sim.baseUrl()};
    }
    PortfolioSnapshot fetch(const SimProcess& sim) {
        return runTask(PublicClient::fetchSnapshot(demoSecret, endpoint(sim), keyring));
    }
    std::optional<CachedToken> cachedToken() {
        const auto data = runTask(KeyringStore::getData(KeyringStore::Key::publicToken));
        // A stored value that fails to decode counts as having no token.
        return data ? CachedToken::decode(*data) : std::nullopt;
    }
    void storeToken(const CachedToken& token) {
        runTask(KeyringStore::setData(token.encode(), KeyringStore::Key::publicToken));
    }

    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(14, 30), QTimeZone::utc());
};

// Expectations for the simulator's demo data, shared by the object and bare-array scenarios: three
// accounts, the third with no day move.
void expectDemoSnapshot(const PortfolioSnapshot& snapshot, const QDateTime& now) {
    EXPECT_EQ(snapshot.broker, BrokerKind::publicBroker);
    EXPECT_EQ(snapshot.status, SnapshotStatus::ok);
    EXPECT_EQ(snapshot.updatedAt, now);
    QStringList symbols;
    for (const Position& p : snapshot.positions) symbols.append(p.symbol);
    // Largest value first, across accounts; rows without a symbol are gone.
    EXPECT_EQ(symbols, (QStringList{"VTI", "912797KX4", "AAPL", "VXUS", "MSFT"}));
    EXPECT_DOUBLE_EQ(snapshot.totalValue, 18483.10 + 9131.00 + 12500.00);
    EXPECT_DOUBLE_EQ(*snapshot.cash, 13500);
    EXPECT_NEAR(snapshot.dayChangeValue, 30.85, 1e-9);
    // The total is 18483.10 + 9131.00 + 12500.00 = 40114.10, so the percentage base is that total
    // less the 30.85 day change.
    EXPECT_NEAR(snapshot.dayChangePercent, 30.85 / (40114.10 - 30.85) * 100, 1e-9);
    ASSERT_TRUE(snapshot.accountMoves.has_value());
    ASSERT_EQ(snapshot.accountMoves->size(), 3);
    EXPECT_DOUBLE_EQ(snapshot.accountMoves->at(2).dayChangeValue, 0);

    // Index 4 holds the smallest value, and index 1 holds the bond whose symbol is a CUSIP.
    const Position& msft = snapshot.positions[4];
    EXPECT_EQ(msft.name, "Microsoft Corporation");
    EXPECT_NEAR(msft.marketValue, 8 * 415.20, 1e-9);
    EXPECT_EQ(msft.accountName, QStringLiteral("Brokerage \u00B7 Margin"));
    const Position& bond = snapshot.positions[1];
    EXPECT_TRUE(Position::isCusip(bond.symbol));
    EXPECT_EQ(bond.accountName, QStringLiteral("Roth IRA"));
    EXPECT_DOUBLE_EQ(bond.dayChangePercent, 0);
    EXPECT_DOUBLE_EQ(snapshot.positions[3].lastPrice, 62.35);
}

TEST_F(PublicClientSim, FetchesEveryAccountAndCachesTheToken) {
    SimProcess sim;
    expectDemoSnapshot(fetch(sim), now);
    const auto token = cachedToken();
    ASSERT_TRUE(token.has_value());
    // One exchange serves all three portfolio requests, and the cached expiry lands 3000 s after
    // the exchange.
    EXPECT_EQ(token->expiresAt, now.addSecs(3000));
    const QJsonObject stats = test::simStats(sim.baseUrl(), QStringLiteral("public"));
    EXPECT_EQ(stats.value("tokenRequests").toInt(), 1);
    EXPECT_EQ(stats.value("portfolioRequests").toArray().size(), 3);
}

TEST_F(PublicClientSim, BareArrayOfAccountsWorksLikeAnObject) {
    SimProcess sim({QStringLiteral("public-bare-array")});
    expectDemoSnapshot(fetch(sim), now);
}

// now is moved relative to the first exchange; the fixture's clock source picks up each new value.
TEST_F(PublicClientSim, CachedTokenReusedUntilSixtySecondsRemain) {
    SimProcess sim;
    const QDateTime exchange = now;
    fetch(sim);
    // Expires in 61 s: reused.
    now = exchange.addSecs(3000 - 61);
    fetch(sim);
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("tokenRequests").toInt(), 1);
    // Expires in 59 s: exchanged again.
    now = exchange.addSecs(3000 - 59);
    fetch(sim);
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("tokenRequests").toInt(), 2);
    // The new expiry counts from the moved clock, not from the first exchange.
    EXPECT_EQ(cachedToken()->expiresAt, now.addSecs(3000));
}

TEST_F(PublicClientSim, UndecodableCacheIsIgnored) {
    SimProcess sim;
    // A stored value without expiresAt counts as no cache: the secret is exchanged, and the valid
    // token replaces it.
    runTask(KeyringStore::setData("{\"accessToken\":\"x\"}", KeyringStore::Key::publicToken));
    fetch(sim);
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("tokenRequests").toInt(), 1);
    EXPECT_TRUE(cachedToken().has_value());
}

TEST_F(PublicClientSim, OddAccountIdentifierReachesItsOwnPortfolio) {
    // The simulator records the raw id it received, so an id with a space, ? and # arriving intact
    // shows the single-segment encoding working end to end.
    SimProcess sim({QStringLiteral("public-odd-account-id")});
    const PortfolioSnapshot snapshot = fetch(sim);
    EXPECT_EQ(snapshot.accountMoves->at(2).accountId, "HY 3?view=all#top");
    const QJsonArray requested =
        test::simStats(sim.baseUrl(), "public").value("portfolioRequests").toArray();
    ASSERT_EQ(requested.size(), 3);
    EXPECT_EQ(requested[2].toString(), "HY 3?view=all#top");
}

TEST_F(PublicClientSim, EmptyAccountsGiveTheEmptyStatus) {
    // Accounts without positions still give one move each, yet the status is empty.
    SimProcess sim({QStringLiteral("public-empty")});
    const PortfolioSnapshot snapshot = fetch(sim);
    EXPECT_EQ(snapshot.status, SnapshotStatus::empty);
    EXPECT_EQ(snapshot.message, QStringLiteral("No Public positions yet"));
    EXPECT_EQ(snapshot.accountMoves->size(), 3);
}

// A 401 on the exchange also deletes the stale token from the keyring.
TEST_F(PublicClientSim, RejectedSecretDeletesTheCachedToken) {
    SimProcess sim({QStringLiteral("public-secret-rejected")});
    // A cached token too close to its end forces the exchange.
    storeToken({QStringLiteral("old"), now.addSecs(30)});
    try {
        fetch(sim);
        FAIL() << "no error";
    } catch (const PublicClientError& e) {
        EXPECT_EQ(e.status(), 401);
        EXPECT_EQ(e.description(), "Public.com rejected the API secret.");
    }
    EXPECT_FALSE(runTask(KeyringStore::getData(KeyringStore::Key::publicToken)).has_value());
}

TEST_F(PublicClientSim, RevokedTokenMidFetchFailsAndIsForgotten) {
    // Here the exchange succeeds but a later request is refused. The cached token is dropped, so
    // the next fetch exchanges again, for two exchanges in all.
    SimProcess sim({QStringLiteral("public-token-revoked")});
    try {
        fetch(sim);
        FAIL() << "no error";
    } catch (const PublicClientError& e) {
        EXPECT_EQ(e.description(), "Public.com rejected the API secret.");
    }
    EXPECT_FALSE(runTask(KeyringStore::getData(KeyringStore::Key::publicToken)).has_value());
    // The next fetch exchanges the secret again.
    EXPECT_EQ(fetch(sim).status, SnapshotStatus::ok);
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("tokenRequests").toInt(), 2);
}

TEST_F(PublicClientSim, SecondOfThreePortfoliosFailingFailsTheWholeFetch) {
    // Because portfolios are requested one after another, a failing second request stops the
    // third. The HTML error body is flattened onto one line and cut to 180 characters.
    SimProcess sim({QStringLiteral("public-server-error")});
    try {
        fetch(sim);
        FAIL() << "no error";
    } catch (const PublicClientError& e) {
        EXPECT_EQ(e.status(), 500);
        const QString prefix = QStringLiteral("Public.com HTTP 500: ");
        ASSERT_TRUE(e.description().startsWith(prefix));
        EXPECT_EQ(e.description().size(), prefix.size() + 180);
        EXPECT_FALSE(e.description().contains(u'\n'));
        EXPECT_FALSE(e.description().contains(u'\r'));
        EXPECT_TRUE(e.description().startsWith(prefix + "<html> <head><title>500"));
    }
    // The third account was never asked for.
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("portfolioRequests").toArray().size(),
              2);
}

// Each case names a simulator scenario and the error the fetch must end with.
struct FailureCase {
    const char* scenario;
    const char* description;  // empty: only the type is checked
    enum { publicClient, decoding } type;
};

class PublicClientFailure : public PublicClientSim,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PublicClientFailure, EndsWithItsError) {
    SimProcess sim({QString::fromLatin1(GetParam().scenario)});
    try {
        fetch(sim);
        FAIL() << "no error";
    } catch (const PublicClientError& e) {
        EXPECT_EQ(GetParam().type, FailureCase::publicClient);
        EXPECT_EQ(e.description(), QString::fromUtf8(GetParam().description));
    } catch (const DecodingError&) {
        EXPECT_EQ(GetParam().type, FailureCase::decoding);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, PublicClientFailure,
    ::testing::Values(
        FailureCase{"public-no-accounts", "No Public.com accounts on this API key.",
                    FailureCase::publicClient},
        FailureCase{"public-unexpected-root", "Public.com HTTP 200: Unexpected JSON root",
                    FailureCase::publicClient},
        FailureCase{"public-token-missing",
                    "Public.com HTTP 200: Token response missing accessToken: [\"expiresIn\", "
                    "\"tokenType\"]",
                    FailureCase::publicClient},
        FailureCase{"public-malformed-json", "", FailureCase::decoding}),
    [](const auto& info) {
        // Parameter names may contain only letters, digits and underscores, so the hyphens in the
        // scenario name are removed.
        std::string name = info.param.scenario;
        std::erase(name, '-');
        return name;
    });

TEST_F(PublicClientSim, SecretIsNeverSentWhereARedirectPoints) {
    // The simulator counts requests that reached its redirect target; zero means the secret never
    // went there, and no token was cached.
    SimProcess sim({QStringLiteral("public-redirect-elsewhere")});
    EXPECT_ANY_THROW(fetch(sim));
    EXPECT_EQ(test::simStats(sim.baseUrl(), "public").value("redirectedRequests").toInt(), 0);
    EXPECT_FALSE(cachedToken().has_value());
}

TEST_F(PublicClientSim, WrongSecretIsRejected) {
    SimProcess sim;
    EXPECT_THROW(runTask(PublicClient::fetchSnapshot(QStringLiteral("not-the-secret"),
                                                     endpoint(sim), keyring)),
                 PublicClientError);
}

TEST_F(PublicClientSim, SilentServerEndsWithTheTimeoutError) {
    SimProcess sim({QStringLiteral("public-silent")});
    PublicClient::Endpoint quick{sim.baseUrl(), std::chrono::milliseconds(400)};
    // The calling thread's event loop keeps running while the fetch waits.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    try {
        // runTask's own 20 s limit is far beyond the endpoint's 400 ms, so only the client's
        // timeout can end this fetch.
        runTask(PublicClient::fetchSnapshot(demoSecret, quick, keyring), std::chrono::seconds(20));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
        EXPECT_EQ(e.description(), "The request timed out.");
    }
    EXPECT_GE(ticks, 5);
}

TEST_F(PublicClientSim, HostileAnswersEndWithinTheirSizeAndTime) {
    using Answer = test::HostilePeer::Answer;
    const QByteArray tokenPath = "/userapiauthservice/personal/access-tokens";
    const QByteArray accountsPath = "/userapigateway/trading/account";
    const struct {
        QByteArray hostilePath;
        Answer answer;
        std::chrono::milliseconds timeout;
        const char* description;
    } cases[] = {
        // The token exchange is a POST: its answer is held back all the same.
        {tokenPath, Answer::endless(), std::chrono::seconds(20),
         "The answer from 127.0.0.1 was larger than 32 MB and was not read."},
        {tokenPath, Answer::trickle(std::chrono::milliseconds(50)), std::chrono::milliseconds(800),
         "The request timed out."},
        // Last: the exchange succeeds here and caches its token.
        {accountsPath, Answer::endless(), std::chrono::seconds(20),
         "The answer from 127.0.0.1 was larger than 32 MB and was not read."},
    };
    for (const auto& c : cases) {
        test::HostilePeer peer;
        // When the accounts path is hostile, the token path answers normally so that the fetch
        // gets that far.
        if (c.hostilePath != tokenPath) {
            peer.on(tokenPath, Answer::fixed(R"({"accessToken":"hostile-test"})"));
        }
        peer.on(c.hostilePath, c.answer);
        const PublicClient::Endpoint quick{peer.baseUrl(), c.timeout};
        test::resetPeakMemory();
        const qint64 before = test::residentMemoryMB();
        QElapsedTimer clock;
        clock.start();
        try {
            runTask(PublicClient::fetchSnapshot(demoSecret, quick, keyring),
                    c.timeout + std::chrono::seconds(5));
            ADD_FAILURE() << "no error";
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.description(), QString::fromUtf8(c.description));
        }
        // Each case must finish within its timeout plus 2 s.
        EXPECT_LT(clock.elapsed(), c.timeout.count() + 2000) << c.description;
        // The 32 MB read and its buffer's doubling at most.
        EXPECT_LT(test::peakMemoryMB() - before, 128) << c.description;
        // Only the case whose exchange succeeded leaves a cached token behind.
        EXPECT_EQ(cachedToken().has_value(), c.hostilePath != tokenPath) << c.description;
    }
}

TEST(PublicClientEndpoint, DefaultTimeoutIsSixtySeconds) {
    // A default Endpoint, with no URL, still carries the 60 s timeout.
    EXPECT_EQ(PublicClient::Endpoint{}.timeout, std::chrono::seconds(60));
}

}  // namespace
}  // namespace holdara
