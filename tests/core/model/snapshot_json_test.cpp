/*
 * Tests encodeSnapshot and decodeSnapshot. Every field must round-trip for each broker, and the
 * output must use sorted, indented keys. Absent optionals are left out, and a non-finite number
 * throws EncodingError. Reading throws DecodingError on missing or mistyped required values but
 * tolerates unknown keys, out-of-range numbers and an unreadable health member. kValid is the base
 * document, and variant derives each other input from it by one textual replacement.
 */
#include "model/snapshot_json.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QTimeZone>

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "support/sample_snapshots.h"

namespace holdara {
namespace {

// The view points into bytes and is valid only while bytes lives.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// The keys of one JSON object level, in the order they were written.
QStringList topLevelKeys(const QByteArray& json) {
    QStringList keys;
    // Top-level members sit exactly four spaces in. Nested keys start further in, so "^    \""
    // skips them.
    static const QRegularExpression key(QStringLiteral("^    \"(\\w+)\":"),
                                        QRegularExpression::MultilineOption);
    for (auto it = key.globalMatch(QString::fromUtf8(json)); it.hasNext();) {
        keys << it.next().captured(1);
    }
    return keys;
}

TEST(SnapshotJsonTest, RoundTripsEveryField) {
    for (BrokerKind broker : allBrokerKinds) {
        const PortfolioSnapshot original = test::fullSnapshot(broker);
        EXPECT_EQ(decodeSnapshot(view(encodeSnapshot(original))), original);
    }
    PortfolioSnapshot minimal = PortfolioSnapshot::setup(BrokerKind::publicBroker);
    minimal.updatedAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    EXPECT_EQ(decodeSnapshot(view(encodeSnapshot(minimal))), minimal);
}

TEST(SnapshotJsonTest, WritesSortedPrettyKeysAndUtcDate) {
    const QByteArray json = encodeSnapshot(test::fullSnapshot());
    EXPECT_EQ(topLevelKeys(json),
              (QStringList{"accountMoves", "broker", "cash", "dayChangePercent", "dayChangeValue",
                           "message", "positions", "status", "totalValue", "updatedAt"}));
    EXPECT_TRUE(json.contains("\"updatedAt\": \"2025-03-07T14:05:09Z\"")) << json.constData();
    // Position members are indented twelve spaces. accountId and accountName are written next to
    // each other in sorted order.
    EXPECT_TRUE(json.contains("\"accountId\": \"Z123\",\n            \"accountName\""));
}

TEST(SnapshotJsonTest, LeavesAbsentOptionalsOut) {
    PortfolioSnapshot s = test::fullSnapshot();
    s.cash.reset();
    s.message.reset();
    s.accountMoves.reset();
    s.positions[0].accountId.reset();
    s.positions[0].accountName.reset();
    const QByteArray json = encodeSnapshot(s);
    for (const char* key :
         {"cash", "message", "accountMoves", "accountId", "accountName", "null"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
}

TEST(SnapshotJsonTest, NonFiniteNumberFailsTheWholeWrite) {
    // Both NaN and infinity throw, whether on the total or on one row's field.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        PortfolioSnapshot total = test::fullSnapshot();
        total.totalValue = value;
        EXPECT_THROW(encodeSnapshot(total), EncodingError);
        PortfolioSnapshot row = test::fullSnapshot();
        row.positions[1].dayChangePercent = value;
        EXPECT_THROW(encodeSnapshot(row), EncodingError);
    }
}

// The base document has an unknown "extra" array, so every variant also checks that unknown keys
// are ignored. It has no cash, account fields or health.
constexpr const char* kValid = R"({
  "broker": "public", "updatedAt": "2025-03-07T14:05:09Z", "totalValue": 10,
  "dayChangeValue": 1, "dayChangePercent": 0.1, "status": "ok", "extra": [1, 2],
  "positions": [{"symbol": "AAPL", "name": "Apple", "quantity": 1, "lastPrice": 10,
                 "marketValue": 10, "dayChangeValue": 1, "dayChangePercent": 0.1}]
})";

// The valid file with one textual replacement applied.
std::string variant(const std::string& from, const std::string& to) {
    std::string json = kValid;
    const size_t at = json.find(from);
    // A missing `from` is reported here; the replace that follows then throws std::out_of_range.
    EXPECT_NE(at, std::string::npos) << from;
    return json.replace(at, from.size(), to);
}

TEST(SnapshotJsonTest, ReadsTheValidFileIgnoringUnknownKeys) {
    const PortfolioSnapshot s = decodeSnapshot(kValid);
    EXPECT_EQ(s.broker, BrokerKind::publicBroker);
    EXPECT_EQ(s.positions.size(), 1);
    EXPECT_FALSE(s.cash.has_value());
    EXPECT_FALSE(s.positions[0].accountId.has_value());
}

TEST(SnapshotJsonTest, RejectsMissingMistypedOrUnknownValues) {
    // Each entry breaks one rule. The first three drop broker, name an unknown broker, and name an
    // unknown status. Then come a string total and a null required percent, and positions given as
    // a number. Then a missing symbol, a boolean quantity, a numeric accountId inside
    // accountMoves, a numeric message, and a numeric date.
    const std::pair<std::string, std::string> replacements[] = {
        {R"("broker": "public", )", ""},
        {R"("broker": "public")", R"("broker": "schwab")"},
        {R"("status": "ok")", R"("status": "stale")"},
        {R"("totalValue": 10)", R"("totalValue": "10")"},
        {R"("dayChangePercent": 0.1, "status")", R"("dayChangePercent": null, "status")"},
        {R"("positions": [)", R"("positions": 5, "x": [)"},
        {R"("symbol": "AAPL", )", ""},
        {R"("quantity": 1)", R"("quantity": true)"},
        {R"("status": "ok")", R"("status": "ok", "accountMoves": [{"accountId": 1}])"},
        {R"("status": "ok")", R"("status": "ok", "message": 3)"},
        {R"("updatedAt": "2025-03-07T14:05:09Z")", R"("updatedAt": 1741356309)"},
    };
    for (const auto& [from, to] : replacements) {
        EXPECT_THROW(decodeSnapshot(variant(from, to)), DecodingError) << to;
    }
    // A non-object top level and truncated JSON are rejected too.
    EXPECT_THROW(decodeSnapshot("[1]"), DecodingError);
    EXPECT_THROW(decodeSnapshot("{\"broker\": \"public\""), DecodingError);
}

TEST(SnapshotJsonTest, ValuesThatDoNotFitAreReadAsNearAsTheyCan) {
    // This is 2^64, one past the largest unsigned 64-bit integer.
    const std::string bigInteger = "18446744073709551616";
    // Unknown members holding them are ignored like any other.
    EXPECT_EQ(decodeSnapshot(variant(R"("extra": [1, 2])",
                                     R"("extra": [)" + bigInteger + R"(, 1e400, "\ud800"])")),
              decodeSnapshot(kValid));
    const PortfolioSnapshot odd = decodeSnapshot(
        variant(R"("totalValue": 10)", R"("totalValue": )" + bigInteger + R"(, "cash": 1e400)"));
    // 2^64 converts to a double exactly. An optional cash of 1e400 is out of range and reads as
    // absent.
    EXPECT_EQ(odd.totalValue, 18446744073709551616.0);
    EXPECT_FALSE(odd.cash.has_value());
    // A lone surrogate escape becomes U+FFFD.
    EXPECT_EQ(
        decodeSnapshot(variant(R"("name": "Apple")", R"("name": "Ap\udc00ple")")).positions[0].name,
        QStringLiteral("Ap\uFFFDple"));
    // A required figure beyond a double's range is missing.
    EXPECT_THROW(decodeSnapshot(variant(R"("totalValue": 10)", R"("totalValue": 1e400)")),
                 DecodingError);
}

TEST(SnapshotJsonTest, BadDateNamesTheText) {
    try {
        decodeSnapshot(variant("2025-03-07T14:05:09Z", "2025-03-07 14:05:09"));
        FAIL() << "a date without T was accepted";
    } catch (const DecodingError& e) {
        // The description quotes the rejected date text.
        EXPECT_EQ(e.description(), QStringLiteral("Bad date 2025-03-07 14:05:09"));
    }
}

TEST(SnapshotJsonTest, ReadsOffsetDatesAndNullCash) {
    const PortfolioSnapshot s =
        decodeSnapshot(variant(R"("updatedAt": "2025-03-07T14:05:09Z")",
                               R"("updatedAt": "2025-03-07T14:05:09.250+01:00", "cash": null)"));
    // 14:05:09.250 at +01:00 is 13:05:09.250 UTC. A null cash reads as absent.
    EXPECT_EQ(s.updatedAt, QDateTime(QDate(2025, 3, 7), QTime(13, 5, 9, 250), QTimeZone::utc()));
    EXPECT_FALSE(s.cash.has_value());
}

TEST(SnapshotJsonTest, HealthRoundTripsAndOldFilesReadWithoutIt) {
    PortfolioSnapshot s = test::fullSnapshot();
    const QDateTime asOf(QDate(2025, 3, 7), QTime(14, 0), QTimeZone::utc());
    s.health = SnapshotHealth{HealthState::throttled, asOf, asOf.addSecs(600),
                              QStringLiteral("Rate-limited")};
    EXPECT_EQ(decodeSnapshot(view(encodeSnapshot(s))), s);
    s.health = SnapshotHealth{HealthState::offline, std::nullopt, std::nullopt, std::nullopt};
    const QByteArray json = encodeSnapshot(s);
    // Inside health, absent members are written as explicit nulls, unlike absent top-level
    // optionals, and they read back equal.
    EXPECT_TRUE(json.contains(R"("retryAt": null)")) << json.constData();
    EXPECT_EQ(decodeSnapshot(view(json)), s);

    // kValid has no health member, so health is absent.
    EXPECT_FALSE(decodeSnapshot(kValid).health.has_value());
}

TEST(SnapshotJsonTest, AnUnreadableHealthReadsAsAbsent) {
    // A health that is not an object, has a non-string or unknown state, or has no state is
    // dropped whole. outcome() then follows status "ok", which gives current.
    const std::string wrong[] = {
        R"("health": "current")",    R"("health": [1])",
        R"("health": {"state": 3})", R"("health": {"state": "sleeping"})",
        R"("health": {})",
    };
    for (const std::string& member : wrong) {
        const PortfolioSnapshot s =
            decodeSnapshot(variant(R"("status": "ok")", R"("status": "ok", )" + member));
        EXPECT_FALSE(s.health.has_value()) << member;
        EXPECT_EQ(s.outcome().state, HealthState::current) << member;
    }
    const PortfolioSnapshot partly = decodeSnapshot(variant(
        R"("status": "ok")",
        R"("status": "ok", "health": {"state": "offline", "valuesAsOf": 5, "retryAt": "soon", "text": []})"));
    ASSERT_TRUE(partly.health.has_value());
    EXPECT_EQ(partly.health->state, HealthState::offline);
    EXPECT_FALSE(partly.health->valuesAsOf || partly.health->retryAt || partly.health->text);
}

TEST(SnapshotJsonTest, TheOutcomeOfAnOldFileFollowsItsStatus) {
    const struct {
        SnapshotStatus status;
        HealthState state;
        bool keepsTime;
    } cases[] = {
        {SnapshotStatus::ok, HealthState::current, true},
        {SnapshotStatus::empty, HealthState::current, true},
        {SnapshotStatus::needsSignIn, HealthState::needsSignIn, false},
        {SnapshotStatus::needsSecret, HealthState::needsSecret, false},
        {SnapshotStatus::error, HealthState::error, false},
    };
    for (const auto& c : cases) {
        PortfolioSnapshot s = test::fullSnapshot();
        s.status = c.status;
        const SnapshotHealth h = s.outcome();
        EXPECT_EQ(h.state, c.state) << rawValue(c.status);
        EXPECT_EQ(h.valuesAsOf.has_value(), c.keepsTime) << rawValue(c.status);
        if (c.keepsTime) {
            EXPECT_EQ(*h.valuesAsOf, s.updatedAt);
        }
    }
}

}  // namespace
}  // namespace holdara
