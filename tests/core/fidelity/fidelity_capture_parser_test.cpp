/*
 * Tests FidelityCaptureParser::snapshot, which turns a CapturedPage into a PortfolioSnapshot,
 * together with the steps it exposes: decode of the answers, named, totals, dumpCaptures and
 * firstCharacters. Holdings come from the walks over the decoded answers; visible text is read
 * only when no walk found any, and account names and the context balance are merged in. A page
 * with no holdings gets an empty or sign-in status and a dump of its captures in the group
 * directory. The fixture fixes the clock and gives each test a temporary group, so updatedAt and
 * the dump path are known.
 */
#include "fidelity/fidelity_capture_parser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>
#include <map>
#include <thread>

#include "base/clock.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

using Parser = FidelityCaptureParser;

const QDateTime fixedNow = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC);

class FidelityCaptureParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([] { return fixedNow; });
    }
    void TearDown() override { Clock::setSource({}); }

    // The dump appears under the temporary group, so each test can check whether one was written.
    QString dumpPath() const {
        return group.path() + QStringLiteral("/fidelity-last-capture.json");
    }

    test::TempGroup group;
};

// Every body becomes an answer under the same url. The defaults give a positions-page href and no
// password field, the case that allows an ok or empty result rather than a request to sign in.
CapturedPage page(std::vector<std::string> bodies, std::optional<std::string> text = std::nullopt,
                  std::string href = "https://site.example/portfolio/positions",
                  bool hasPassword = false) {
    CapturedPage p;
    p.href = std::move(href);
    p.hasPassword = hasPassword;
    for (auto& body : bodies) p.captured.push_back({"https://site.example/api", std::move(body)});
    p.text = std::move(text);
    return p;
}

QStringList symbols(const PortfolioSnapshot& s) {
    QStringList list;
    for (const Position& p : s.positions) list.append(p.symbol);
    return list;
}

// The fixture's bytes stay loaded: a decoded page reads its answers from them.
CapturedPage fixture(const char* name) {
    // The cache lives for the whole test binary. An empty QByteArray means not loaded yet, so an
    // empty fixture file would be read again on each call.
    static std::map<std::string, QByteArray> loaded;
    QByteArray& bytes = loaded[name];
    if (bytes.isEmpty()) {
        QFile file(QStringLiteral(HOLDARA_TEST_DATA "/fidelity/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture");
        bytes = file.readAll();
    }
    return CapturedPage::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

TEST_F(FidelityCaptureParserTest, wholeCapture) {
    // The shared positions fixture exercises every source at once: account and name walks, the
    // context balance and the visible text.
    const PortfolioSnapshot s = Parser::snapshot(fixture("positions_page.json"));
    EXPECT_EQ(s.status, SnapshotStatus::ok);
    EXPECT_EQ(s.broker, BrokerKind::fidelity);
    EXPECT_EQ(s.updatedAt, fixedNow);
    EXPECT_FALSE(s.message);
    EXPECT_FALSE(s.cash);
    // AAPL in two accounts stays two; its copy without an account goes; the plan
    // account of the context becomes one holding; the visible text is not read.
    ASSERT_EQ(symbols(s), (QStringList{"AAPL", "AAPL", "CT529", "VTI"}));
    EXPECT_EQ(s.positions[0].accountName, u"Individual");
    EXPECT_EQ(s.positions[0].accountId, u"X100");
    EXPECT_EQ(s.positions[1].accountName, u"Joint");
    EXPECT_EQ(s.positions[1].name, u"Apple");
    EXPECT_EQ(s.positions[2].accountName, u"Kid plan");
    EXPECT_EQ(s.positions[3].accountName, u"Individual");

    // The positions' market values. The expected percent divides the day change by the value
    // before it, sum − 4.
    const double sum = 1900.5 * 2 + 1234.56 + 1201;
    // The totals test shows the context total is used only when it is larger than the positions'
    // own sum.
    EXPECT_EQ(s.totalValue, 20000);  // the context total is larger
    EXPECT_EQ(s.dayChangeValue, 4);
    EXPECT_DOUBLE_EQ(s.dayChangePercent, 4 / (sum - 4) * 100);
    ASSERT_TRUE(s.accountMoves);
    EXPECT_EQ(*s.accountMoves, (QList<AccountDayMove>{{QStringLiteral("P300"), 4, 0.3}}));
    // An ok snapshot writes no dump.
    EXPECT_FALSE(QFile::exists(dumpPath()));
}

// The "holdings" answer is read in preference to the generic "data" list, whichever order they
// arrive in. In the third call a likely-walk result alone still beats the visible text, and the
// "[]" answer adds nothing.
TEST_F(FidelityCaptureParserTest, knownWalkWinsOverLikelyWalkAcrossResponses) {
    const std::string likely = R"({"data":[{"symbol":"LIK","quantity":1,"lastPrice":10}]})";
    const std::string known = R"({"holdings":[{"symbol":"KNO","quantity":1,"lastPrice":10}]})";
    EXPECT_EQ(symbols(Parser::snapshot(page({likely, known}))), QStringList{"KNO"});
    EXPECT_EQ(symbols(Parser::snapshot(page({known, likely}))), QStringList{"KNO"});
    EXPECT_EQ(symbols(Parser::snapshot(page({likely, "[]"}, "MSFT\n3\n$400.00"))),
              QStringList{"LIK"});
}

// The context adds a holding for the plan account, and a body that is not JSON is skipped. With no
// walk finding positions, the visible text yields MSFT, without an account number. The context's
// holding follows it, and accountMoves is present but empty.
TEST_F(FidelityCaptureParserTest, visibleTextOnlyWhenNoWalkFoundAnything) {
    const std::string context = R"({"getContext":{"person":{"assets":[
        {"acctNum":"P1","acctName":"Workplace plan","gainLossBalanceDetail":{"totalMarketVal":500.5}}]}}})";
    const PortfolioSnapshot s =
        Parser::snapshot(page({context, "not json"}, "Positions\nMSFT\n3\n$400.00\nTOTAL 5 6"));
    EXPECT_EQ(s.status, SnapshotStatus::ok);
    EXPECT_EQ(symbols(s), (QStringList{"MSFT", "CT529"}));
    EXPECT_FALSE(s.positions[0].accountId);
    ASSERT_TRUE(s.accountMoves);
    EXPECT_TRUE(s.accountMoves->isEmpty());
}

// The name comes from a different answer than the position. The percent is 1 / (2 × 10 − 1) × 100,
// the day change over the value before it.
TEST_F(FidelityCaptureParserTest, positionsNamedByAccountNumberGetTheirName) {
    const auto s = Parser::snapshot(page({
        R"({"positions":[{"acctNum":"X1","symbol":"AAA","quantity":2,"lastPrice":10,"todaysGainLoss":1}]})",
        R"({"accounts":[{"acctNum":"X1","preferenceDetail":{"name":"Roth"}}]})",
    }));
    ASSERT_EQ(s.positions.size(), 1);
    EXPECT_EQ(s.positions[0].accountName, u"Roth");
    EXPECT_DOUBLE_EQ(s.positions[0].dayChangePercent, 1.0 / 19 * 100);
}

// A captured answer with an empty positions list counts toward the number in the message but
// yields nothing. A login href or a password field gives needsSignIn, however many answers were
// captured. Every case here writes the dump and leaves accountMoves unset.
TEST_F(FidelityCaptureParserTest, emptyAndNeedsSignIn) {
    const struct {
        const char* href;
        bool hasPassword;
        int captured;
        SnapshotStatus status;
        const char* message;
    } cases[] = {
        {"https://site.example/portfolio/positions", false, 0, SnapshotStatus::empty,
         "Signed in, but no positions were found (0 captured responses). Stay on "
         "Portfolio/Positions, then save session again."},
        {"https://site.example/portfolio/positions", false, 3, SnapshotStatus::empty,
         "Signed in, but no positions were found (3 captured responses). Stay on "
         "Portfolio/Positions, then save session again."},
        {"https://site.example/prgw/digital/LOGIN/full-page", false, 3, SnapshotStatus::needsSignIn,
         "Sign in to Fidelity in Holdara"},
        {"https://site.example/portfolio/positions", true, 1, SnapshotStatus::needsSignIn,
         "Sign in to Fidelity in Holdara"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> bodies(size_t(c.captured), R"({"positions":[]})");
        const PortfolioSnapshot s =
            Parser::snapshot(page(bodies, std::nullopt, c.href, c.hasPassword));
        EXPECT_EQ(s.status, c.status) << c.href;
        EXPECT_EQ(s.message, QString::fromUtf8(c.message)) << c.href;
        EXPECT_TRUE(s.positions.isEmpty());
        EXPECT_FALSE(s.accountMoves);
        EXPECT_EQ(s.totalValue, 0);
        EXPECT_EQ(s.updatedAt, fixedNow);
        EXPECT_TRUE(QFile::exists(dumpPath()));
    }
}

// The value is the larger of the context total and the positions' sum: 1600 beats 1500, but 900
// does not. The day change is the positions' sum unless that is zero, in which case the context's
// day and percent are used. Otherwise the percent is day / (sum − day) × 100, so 10 / 1490 × 100 ≈
// 0.67.
TEST_F(FidelityCaptureParserTest, totals) {
    const auto position = [](double value, double day) {
        Position p;
        p.symbol = QStringLiteral("AAA");
        p.marketValue = value;
        p.dayChangeValue = day;
        return p;
    };
    const QList<Position> moving = {position(1000, 10), position(500, 0)};
    const QList<Position> still = {position(1000, 0), position(500, 0)};
    const ContextBalance context{1600, 25, 1.6};
    const struct {
        QList<Position> positions;
        std::optional<ContextBalance> context;
        SnapshotTotals expected;
    } cases[] = {
        {moving, context, {1600, 10, 10.0 / 1490 * 100}},
        {still, context, {1600, 25, 1.6}},
        {moving, std::nullopt, {1500, 10, 10.0 / 1490 * 100}},
        {still, std::nullopt, {1500, 0, 0}},
        {moving, ContextBalance{900, 25, 1.6}, {1500, 10, 10.0 / 1490 * 100}},
        {{position(10, 10)}, std::nullopt, {10, 10, 0}},
    };
    for (const auto& c : cases) {
        const SnapshotTotals t = Parser::totals(c.positions, c.context);
        EXPECT_DOUBLE_EQ(t.value, c.expected.value);
        EXPECT_DOUBLE_EQ(t.day, c.expected.day);
        EXPECT_DOUBLE_EQ(t.percent, c.expected.percent);
    }
}

// A name already set is kept. A missing name is filled in from the map by account number, and an
// unknown number or no number leaves it unset.
TEST_F(FidelityCaptureParserTest, named) {
    Position named;
    named.symbol = QStringLiteral("AAA");
    named.accountId = QStringLiteral("X1");
    named.accountName = QStringLiteral("Kept");
    Position unnamed = named;
    unnamed.accountName.reset();
    unnamed.accountId = QStringLiteral("X2");
    Position unknown = unnamed;
    unknown.accountId = QStringLiteral("X3");
    Position noAccount = unnamed;
    noAccount.accountId.reset();
    const AccountNames names = {{QStringLiteral("X1"), QStringLiteral("One")},
                                {QStringLiteral("X2"), QStringLiteral("Two")}};
    const auto result = Parser::named({named, unnamed, unknown, noAccount}, names);
    ASSERT_EQ(result.size(), 4);
    EXPECT_EQ(result[0].accountName, u"Kept");
    EXPECT_EQ(result[1].accountName, u"Two");
    EXPECT_FALSE(result[2].accountName);
    EXPECT_FALSE(result[3].accountName);
}

TEST_F(FidelityCaptureParserTest, dumpKeepsEightResponsesAndEightyThousandCharacters) {
    // "e" with a combining accent is one character of three bytes; a flag is one of eight.
    std::string body;
    // Each pair adds 11 bytes: two regional indicators of four bytes each, then e and U+0301. The
    // body is 100,000 characters and 550,000 bytes.
    for (int i = 0; i < 100'000; ++i) body += i % 2 ? "e\u0301" : "\U0001F1EB\U0001F1F7";
    // Ten captures, more than the eight the dump keeps, so the entry whose url is set at index 9
    // falls outside it.
    CapturedPage p = page(std::vector<std::string>(10, "x"));
    p.captured[0].text = body;
    p.captured[1].url.reset();
    p.captured[2].text.reset();
    p.captured[9].url = "ninth";
    Parser::dumpCaptures(p);

    QFile file(dumpPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The dump must not be readable by the group or by others, nor writable by others.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    const QJsonArray dump = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_EQ(dump.size(), 8);
    const QString text = dump[0][u"text"].toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (finder.toNextBoundary() != -1) ++characters;
    EXPECT_EQ(characters, 80'000);
    // 80,000 characters are 40,000 of each kind, so the kept text is exactly the first 40,000 × 11
    // bytes of the body, with no character split.
    EXPECT_EQ(text.toUtf8().toStdString(), body.substr(0, 40'000 * (8 + 3)));
    EXPECT_EQ(dump[1][u"url"].toString(), u"");
    EXPECT_EQ(dump[2][u"text"].toString(), u"");
    // A missing url or text is written as an empty string. Every entry has exactly the keys text
    // and url.
    EXPECT_EQ(dump[3].toObject().keys(), (QStringList{"text", "url"}));
}

// Characters are grapheme clusters: "\r\n" counts as one and each é is two bytes. An invalid byte
// such as 0xff counts as one character and is kept as it is.
TEST_F(FidelityCaptureParserTest, firstCharacters) {
    EXPECT_EQ(Parser::firstCharacters("abc", 5), "abc");
    EXPECT_EQ(Parser::firstCharacters("abcdef", 3), "abc");
    EXPECT_EQ(Parser::firstCharacters("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9");
    EXPECT_EQ(Parser::firstCharacters("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(Parser::firstCharacters("ab\xff\xfe"
                                      "cd",
                                      3),
              "ab\xff");
}

TEST_F(FidelityCaptureParserTest, missingContainerLeavesTheSnapshotAlone) {
    // A group directory under /dev/null cannot be created, so writing the dump fails. The snapshot
    // must still come back, with no exception.
    test::ScopedEnv unusable("HOLDARA_GROUP_DIR", "/dev/null/group");
    const PortfolioSnapshot s = Parser::snapshot(page({"{}"}));
    EXPECT_EQ(s.status, SnapshotStatus::empty);
}

TEST_F(FidelityCaptureParserTest, badInputNeverThrows) {
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    std::string deepObjects;
    for (int i = 0; i < 100'000; ++i) deepObjects += R"({"positions":[)";
    for (int i = 0; i < 100'000; ++i) deepObjects += "]}";
    const std::vector<std::string> bodies = {
        deep,
        deepObjects,
        R"({"positions":[{"symbol":"AAA","quantity":1,"lastPrice":10})",  // truncated
        "<html>",
        "42",
        "\"text\"",
        "",
        "\xff\xfe{}",
        R"({"positions":[{"symbol":["AAA"],"quantity":{"value":{}},"lastPrice":null},
            {"symbol":"BBB","quantity":"NaN","lastPrice":"Infinity"},
            {"symbol":"CCC","quantity":1e308,"lastPrice":1e308,"marketVal":-1e308},
            {"symbol":"DDD","quantity":"99999999999999999999999999999999999999","lastPrice":"1e5"},
            {"symbol":"EEE","quantity":18446744073709551615,"lastPrice":-9223372036854775808},
            {"symbol":"FFF","quantity":true,"lastPrice":"$"},
            {"symbol":"\u0000G","quantity":1,"lastPrice":2}],
            "getContext":{"person":{"assets":{"not":"a list"},"balances":[]}}})",
        R"({"positions":[{"symbol":"\ud800","quantity":1,"lastPrice":2}]})",  // U+FFFD: no ticker
        R"({"getContext":{"person":{"assets":[1,null,[],{"acctNum":{}}],"balances":{"balanceDetail":{"gainLossBalanceDetail":{"totalMarketVal":1e308}}}}}})",
    };
    // The visible text is invalid UTF-8 too, and no body yields a holding, so the outcome is
    // empty. Every one of the eleven answers is still counted in the message.
    const PortfolioSnapshot s = Parser::snapshot(page(bodies, "\xc3(\n\xff"));
    EXPECT_EQ(s.status, SnapshotStatus::empty);
    EXPECT_EQ(s.message->contains(QStringLiteral("(11 captured responses)")), true);
    // The two bodies with wrong types everywhere and the one whose symbol is
    // an unpaired surrogate are JSON objects.
    EXPECT_EQ(Parser::decode(page(bodies).captured).values.size(), 3u);
}

// Valid JSON that holds a value the fast parser cannot hold: the answer is
// still read, and gives the positions the rest of it holds.
TEST_F(FidelityCaptureParserTest, valuesThatDoNotFitKeepTheRestOfTheAnswer) {
    // 2^64 is one past the largest 64-bit unsigned integer, and 1e400 overflows a double.
    const std::string big = "18446744073709551616";
    const std::string huge = "1e400";
    // MSFT 1000, VTI 600, AAPL 500; the pieces go into the top object, the
    // AAPL row, the MSFT quantity and the AAPL name.
    const auto answer = [](std::string top, std::string aaplMember, std::string msftQuantity,
                           std::string aaplName) {
        return R"({"positions":[{"symbol":"AAPL","quantity":10,"lastPrice":50,"name":")" +
               aaplName + '"' + aaplMember + R"(},{"symbol":"MSFT","quantity":)" + msftQuantity +
               R"(,"lastPrice":100},{"symbol":"VTI","quantity":3,"lastPrice":200}])" + top + "}";
    };
    const QStringList all = {"MSFT", "VTI", "AAPL"};
    const QStringList withoutMsft = {"VTI", "AAPL"};
    const struct {
        const char* what;
        std::string body;
        QStringList symbols;
        QString aaplName;
    } cases[] = {
        {"nothing odd", answer("", "", "10", "Apple"), all, QStringLiteral("Apple")},
        {"big integer, unread member", answer(R"(,"requestId":)" + big, "", "10", "Apple"), all,
         QStringLiteral("Apple")},
        {"huge number, unread member", answer(R"(,"requestId":)" + huge, "", "10", "Apple"), all,
         QStringLiteral("Apple")},
        {"big integer, row's own member", answer("", R"(,"cusipNum":)" + big, "10", "Apple"), all,
         QStringLiteral("Apple")},
        {"huge number, row's own member", answer("", R"(,"cusipNum":-)" + huge, "10", "Apple"), all,
         QStringLiteral("Apple")},
        // A quantity of 1.8e19, or of nothing, is no holding; the other rows stay.
        {"big integer, quantity", answer("", "", big, "Apple"), withoutMsft,
         QStringLiteral("Apple")},
        {"huge number, quantity", answer("", "", huge, "Apple"), withoutMsft,
         QStringLiteral("Apple")},
        {"unpaired high surrogate, name", answer("", "", "10", R"(Apple \ud800Inc)"), all,
         QStringLiteral("Apple \uFFFDInc")},
        {"unpaired low surrogate, name", answer("", "", "10", R"(\udc00Apple)"), all,
         QStringLiteral("\uFFFDApple")},
    };
    for (const auto& c : cases) {
        const PortfolioSnapshot s = Parser::snapshot(page({c.body}));
        EXPECT_EQ(s.status, SnapshotStatus::ok) << c.what;
        ASSERT_EQ(symbols(s), c.symbols) << c.what;
        const Position& aapl = s.positions.back();
        EXPECT_EQ(aapl.name, c.aaplName) << c.what;
        EXPECT_EQ(aapl.quantity, 10) << c.what;
        EXPECT_EQ(aapl.marketValue, 500) << c.what;
        // 2100 is 1000 + 600 + 500; without MSFT it is 600 + 500.
        EXPECT_EQ(s.totalValue, c.symbols.size() == 3 ? 2100 : 1100) << c.what;
    }
}

TEST_F(FidelityCaptureParserTest, decodeKeepsObjectsAndArraysInOrder) {
    // The scalar 7, the malformed "{bad" and the added entry with no text yield no value; only the
    // array and the object remain, in capture order.
    CapturedPage p = page({"[1]", "7", R"({"a":true})", "{bad"});
    p.captured.push_back({});
    const DecodedResponses decoded = Parser::decode(p.captured);
    ASSERT_EQ(decoded.values.size(), 2u);
    EXPECT_EQ(decoded.values[0].type(), json::Type::ARRAY);
    EXPECT_EQ(decoded.values[1].type(), json::Type::OBJECT);
}

TEST_F(FidelityCaptureParserTest, runsOffTheMainThread) {
    const CapturedPage p = fixture("positions_page.json");
    PortfolioSnapshot s;
    // The page is decoded on the main thread and read by reference from the worker. Joining before
    // the check makes the write to s visible.
    std::thread worker([&] { s = Parser::snapshot(p); });
    worker.join();
    EXPECT_EQ(s.positions.size(), 4);
}

}  // namespace
}  // namespace holdara
