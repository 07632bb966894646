/*
 * Checks FidelityHoldingRules, the static tests that decide whether a parsed row is a real
 * holding, and FidelityHoldingMerge, which collapses duplicate rows as they are added. The rules
 * cover ticker shape and a rejected word list, account-number shapes, and agreement between price,
 * quantity and value. They also give a score for how complete a row is and a locale-free duplicate
 * key built from symbol and quantity. mergeDuplicates groups rows by that key and keeps one per
 * account using the score. FidelityHoldingMerge must return exactly what mergeDuplicates returns
 * for the same rows.
 */
#include "fidelity/fidelity_holding_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iomanip>

namespace holdara {
namespace {

// Builds a position from the given figures; the name falls back to the symbol, and a missing
// account stays an empty optional rather than an empty string.
Position make(const char* symbol, double quantity, double lastPrice, double marketValue,
              std::optional<QString> account = std::nullopt, double dayChange = 0,
              const char* name = nullptr) {
    Position p;
    p.symbol = QString::fromUtf8(symbol);
    p.name = name ? QString::fromUtf8(name) : p.symbol;
    p.quantity = quantity;
    p.lastPrice = lastPrice;
    p.marketValue = marketValue;
    p.dayChangeValue = dayChange;
    p.accountId = account;
    return p;
}

TEST(FidelityHoldingRules, isTicker) {
    // Tickers take capitals with dots or hyphens and up to ten characters: ABCDEFGHIJ passes,
    // while one more letter fails, as do a lone letter, a leading digit, lower case, a trailing
    // space and a non-ASCII letter.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"BRK.B", true},       {"BF-B", true},       {"VTI", true},          {"OFS", true},
        {"A", false},          {"TOTAL", false},     {"EX-DATE", false},     {"Z1234567", false},
        {"12345678", false},   {"1ABC", false},      {"AAPL ", false},       {"OF", false},
        {"SAVECANCEL", false}, {"ABCDEFGHIJ", true}, {"ABCDEFGHIJK", false}, {"aapl", false},
        {"ÄPPL", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FidelityHoldingRules::isTicker(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(FidelityHoldingRules, rejectsEverySixtyWords) {
    const char* words =
        "HOLDING INDIVIDU INDIVIDUAL BROKERAGE ACCOUNT ROTH TOD JOINT TRUST CASH TOTAL VALUE "
        "SYMBOL QTY HIGH LOW OPEN CLOSE APPLY DISMISS TIMEFRAME DOWNLOAD OVERVIEW SETTINGS "
        "POSITIONS BALANCES SECURITY RETIREMENT ACCOUNTS MENU RETRY SUMMARY SAVE LABEL CONSENT "
        "EDUCATION PLANNING TRANSACT OTHER CANCEL LOADING TRANSFER PRIVACY MESSAGES TRADE "
        "DOCUMENTS INVESTMENT ANALYSIS QUOTE YIELD PAGE PRINT REVIEW VIEW ERROR EX-DATE "
        "SAVECANCEL OF TO ET";
    // Split on single spaces; the size check catches a word lost from the list by a stray space.
    const QStringList list = QString::fromLatin1(words).split(u' ');
    ASSERT_EQ(list.size(), 60);
    for (const QString& w : list)
        EXPECT_FALSE(FidelityHoldingRules::isTicker(w)) << w.toStdString();
    // Rejection is by whole word, so ET is refused but ETF is a ticker.
    EXPECT_TRUE(FidelityHoldingRules::isTicker(u"ETF"));
}

TEST(FidelityHoldingRules, accountNumbers) {
    // A Z with six digits or seven plain digits counts; one digit fewer, another letter or a
    // trailing space does not.
    EXPECT_TRUE(FidelityHoldingRules::isAccountNumber(u"Z123456"));
    EXPECT_FALSE(FidelityHoldingRules::isAccountNumber(u"Z12345"));
    EXPECT_TRUE(FidelityHoldingRules::isAccountNumber(u"1234567"));
    EXPECT_FALSE(FidelityHoldingRules::isAccountNumber(u"123456"));
    EXPECT_FALSE(FidelityHoldingRules::isAccountNumber(u"X1234567"));
    EXPECT_FALSE(FidelityHoldingRules::isAccountNumber(u"1234567 "));

    // Seven-digit whole numbers count, even 1234567.0004, while 1234567.5 and the six-digit 999999
    // do not.
    EXPECT_TRUE(FidelityHoldingRules::looksLikeAccountNumber(1234567));
    EXPECT_TRUE(FidelityHoldingRules::looksLikeAccountNumber(1234567.0004));
    EXPECT_FALSE(FidelityHoldingRules::looksLikeAccountNumber(1234567.5));
    EXPECT_FALSE(FidelityHoldingRules::looksLikeAccountNumber(999999));
}

TEST(FidelityHoldingRules, pricesAgree) {
    // The value is compared with quantity x price: 100 x 10 = 1000 accepts 450 and 2200 but not
    // 400 or 2300. A near-whole price like 2023 or 2100.0009 fails even when the product matches
    // exactly, while 2023.50, 1899.5 and 25000 pass and 25000.01 fails. A zero price passes unless
    // the value is a seven-digit number, and a zero quantity passes.
    const struct {
        double last, quantity, value;
        bool expected;
    } cases[] = {
        {2023, 5, 10115, false},   {2023.50, 5, 10117.5, true},
        {100, 10, 400, false},     {100, 10, 2200, true},
        {100, 10, 2300, false},    {100, 10, 450, true},
        {0, 10, 1234, true},       {0, 10, 1234567, false},
        {25000, 1, 25000, true},   {25000.01, 1, 25000.01, false},
        {-1, 1, 5, false},         {10, 1, 0, false},
        {10, 0, 10, true},         {1, 1, 20'000'000.5, false},
        {1899.5, 1, 1899.5, true}, {2100.0009, 1, 2100.0009, false},
        {0.5, 1e-7, 0.5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FidelityHoldingRules::pricesAgree(c.last, c.quantity, c.value), c.expected)
            << c.last << " " << c.quantity << " " << c.value;
    }
}

TEST(FidelityHoldingRules, quantityMatchesSymbolDigits) {
    // The symbol's digits, gathered from wherever they sit, must match the quantity's whole part:
    // X1234567 matches 1234567 and 1234567.9, and A1B2C3D4E5F6 gives 123456. X12345 does not match
    // even 12345.
    EXPECT_TRUE(FidelityHoldingRules::quantityMatchesSymbolDigits(u"X1234567", 1234567));
    EXPECT_TRUE(FidelityHoldingRules::quantityMatchesSymbolDigits(u"X1234567", 1234567.9));
    EXPECT_FALSE(FidelityHoldingRules::quantityMatchesSymbolDigits(u"X1234567", 5));
    EXPECT_FALSE(FidelityHoldingRules::quantityMatchesSymbolDigits(u"X12345", 12345));
    EXPECT_TRUE(FidelityHoldingRules::quantityMatchesSymbolDigits(u"A1B2C3D4E5F6", 123456));
}

TEST(FidelityHoldingRules, isPlausibleHolding) {
    EXPECT_TRUE(FidelityHoldingRules::isPlausibleHolding(make("AAPL", 10, 190, 1900.5)));
    // Trimmed and upper-cased before the ticker test.
    EXPECT_TRUE(FidelityHoldingRules::isPlausibleHolding(make(" aapl\n", 10, 190, 1900.5)));
    // A quantity that echoes the symbol's digits marks an account row, not a holding; the same
    // symbol with a quantity of 5 passes.
    EXPECT_FALSE(FidelityHoldingRules::isPlausibleHolding(make("X1234567", 1234567, 1, 1234567)));
    EXPECT_TRUE(FidelityHoldingRules::isPlausibleHolding(make("X1234567", 5, 10, 50)));
    EXPECT_FALSE(FidelityHoldingRules::isPlausibleHolding(make("AAPL", 0, 190, 1900.5)));
    // Ten million shares at 1 with no market value fail.
    EXPECT_FALSE(FidelityHoldingRules::isPlausibleHolding(make("AAPL", 10'000'000, 1, 0)));
    EXPECT_FALSE(FidelityHoldingRules::isPlausibleHolding(make("TOTAL", 10, 190, 1900.5)));
    // The effective value stands in for a missing market value.
    EXPECT_TRUE(FidelityHoldingRules::isPlausibleHolding(make("AAPL", 10, 19.5, 0)));
    // With price and market value both zero there is nothing to stand in for the value.
    EXPECT_FALSE(FidelityHoldingRules::isPlausibleHolding(make("AAPL", 10, 0, 0)));
}

TEST(FidelityHoldingRules, duplicateKeyIgnoresTheLocale) {
    // The current numeric locale is saved, with C as the fallback name, so it can be restored
    // after the check.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the system has one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The key is the symbol exactly as given, a bar, then the quantity with four decimals and a
    // period. So 10.00004 rounds to 10.0000, 10.0001 stays distinct, and aapl is not upper-cased.
    EXPECT_EQ(FidelityHoldingRules::duplicateKey(make("AAPL", 10, 1, 10)), u"AAPL|10.0000");
    EXPECT_EQ(FidelityHoldingRules::duplicateKey(make("aapl", 10.00004, 1, 10)), u"aapl|10.0000");
    EXPECT_EQ(FidelityHoldingRules::duplicateKey(make("AAPL", 10.0001, 1, 10)), u"AAPL|10.0001");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FidelityHoldingRules, scoreWeighsDayChangeThenAccountThenNameThenPrice) {
    // The totals: a bare row with agreeing figures scores 25, an account and a name bring it to
    // 175, and a day change of 1 with an empty account string gives 1000.
    EXPECT_EQ(FidelityHoldingRules::score(make("AAPL", 10, 190, 1900.5, std::nullopt)), 25);
    EXPECT_EQ(
        FidelityHoldingRules::score(make("AAPL", 10, 190, 1900.5, QStringLiteral("X"), 0, "Apple")),
        175);
    EXPECT_EQ(FidelityHoldingRules::score(make("AAPL", 10, 12000, 120001, QString(), 1)), 1000);
}

TEST(FidelityHoldingRules, mergeDuplicates) {
    const QString x = QStringLiteral("X");
    const QString y = QStringLiteral("Y");
    // Same account: the copy with a day change wins.
    auto merged = FidelityHoldingRules::mergeDuplicates(
        {make("AAPL", 10, 190, 1900.5, x), make("AAPL", 10, 190, 1900.5, x, 12)});
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].dayChangeValue, 12);

    // Two accounts stay two; the copy without an account goes.
    merged = FidelityHoldingRules::mergeDuplicates({make("AAPL", 10, 190, 1900.5, std::nullopt, 50),
                                                    make("AAPL", 10, 190, 1900.5, x),
                                                    make("AAPL", 10, 190, 1900.5, y)});
    // The row without an account is dropped even though its day change of 50 would raise its
    // score.
    ASSERT_EQ(merged.size(), 2);
    EXPECT_NE(merged[0].accountId, merged[1].accountId);
    for (const auto& p : merged) EXPECT_TRUE(p.accountId == x || p.accountId == y);

    // One account and copies without: the copy with the account, whatever the scores.
    merged = FidelityHoldingRules::mergeDuplicates(
        {make("AAPL", 10, 190, 1900.5, std::nullopt, 50), make("AAPL", 10, 190, 1900.5, x)});
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].accountId, x);

    // Quantities that print alike merge; others do not.
    EXPECT_EQ(FidelityHoldingRules::mergeDuplicates(
                  {make("AAPL", 10, 190, 1900.5), make("AAPL", 10.00004, 190, 1900.5)})
                  .size(),
              1);
    EXPECT_EQ(FidelityHoldingRules::mergeDuplicates(
                  {make("AAPL", 10, 190, 1900.5), make("AAPL", 10.0001, 190, 1900.5)})
                  .size(),
              2);

    // Equal scores: the first copy wins.
    merged = FidelityHoldingRules::mergeDuplicates({make("AAPL", 10, 190, 1900.5, x, 0, "First"),
                                                    make("AAPL", 10, 190, 1900.5, x, 0, "Later")});
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].name, u"First");

    // An empty input gives an empty list, and a row failing plausibility, such as TOTAL, is
    // dropped.
    EXPECT_TRUE(FidelityHoldingRules::mergeDuplicates({}).isEmpty());
    EXPECT_TRUE(FidelityHoldingRules::mergeDuplicates({make("TOTAL", 10, 190, 1900.5)}).isEmpty());
}

TEST(FidelityHoldingRules, mergeDuplicatesWithoutAccountsKeepsTheBestCopy) {
    // One copy has no account and the other an empty account string; they come out as one row, and
    // the copy with the day change of 3 wins.
    const auto result = FidelityHoldingRules::mergeDuplicates(
        {make("AAPL", 10, 190, 1900.5), make("AAPL", 10, 190, 1900.5, QString(), 3)});
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0].dayChangeValue, 3);
}

}  // namespace
}  // namespace holdara

namespace holdara {
namespace {

TEST(FidelityHoldingMerge, keepsWhatTheMergePicksInOrder) {
    const QString x = QStringLiteral("X");
    const QString y = QStringLiteral("Y");
    // Trace: the AAPL rows share one key and split by account. In X the copies have day changes 0,
    // 5 and 6; 0 loses and the kept copy is the one with 5, ahead of the later 6. Y has a single
    // copy, with 7. The MSFT copy without an account loses to the one in Y despite its 9. Output
    // follows first appearance by key, then account: AAPL in X, AAPL in Y, then MSFT.
    const QList<Position> rows = {
        make("AAPL", 10, 190, 1900.5, x),           make("MSFT", 2, 400, 800, y),
        make("AAPL", 10, 190, 1900.5, y, 7),        make("AAPL", 10, 190, 1900.5, x, 5),
        make("MSFT", 2, 400, 800, std::nullopt, 9), make("AAPL", 10, 190, 1900.5, x, 6),
    };
    FidelityHoldingMerge merge;
    for (const Position& p : rows) merge.add(p);
    const QList<Position> result = merge.result();
    EXPECT_EQ(result, FidelityHoldingRules::mergeDuplicates(rows));
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[0].accountId, x);
    EXPECT_EQ(result[0].dayChangeValue, 5);
    EXPECT_EQ(result[1].accountId, y);
    EXPECT_EQ(result[1].dayChangeValue, 7);
    EXPECT_EQ(result[2].symbol, u"MSFT");
    EXPECT_EQ(result[2].accountId, y);

    // updateKept edits the kept rows in place, so later calls to result see the change.
    merge.updateKept([](Position& p) { p.accountName = QStringLiteral("Named"); });
    for (const Position& p : merge.result()) EXPECT_EQ(p.accountName, u"Named");
}

TEST(FidelityHoldingMerge, checksPlausibilityUnlessTold) {
    FidelityHoldingMerge merge;
    // add checks plausibility by default, so TOTAL is refused; passing true keeps it regardless.
    merge.add(make("TOTAL", 10, 190, 1900.5));
    EXPECT_TRUE(merge.result().isEmpty());
    merge.add(make("TOTAL", 10, 190, 1900.5), true);
    EXPECT_EQ(merge.result().size(), 1);
}

}  // namespace
}  // namespace holdara

namespace holdara {
namespace {

// Ten-thousandths must group quantities exactly as their printed keys do,
// ties and the rounding of the product included.
TEST(FidelityHoldingRules, tenThousandthsMatchThePrintedQuantity) {
    // The list holds exact binary ties such as 0.03125 and 0.09375, a value too small to show, and
    // 9999999.99995 beside 9999999.99994, where rounding does or does not carry into the whole
    // part.
    std::vector<double> quantities = {0,         1e-300,        0.03125,      0.09375, 10.00004,
                                      10.00005,  10.0001,       5e-5,         1.5e-4,  2.5e-4,
                                      123.45675, 9999999.99995, 9999999.99994};
    // Each of these is also tried one representable step below and above, so any drift between
    // integer rounding and printed rounding shows up.
    for (double q : {0.03125, 0.09375, 2.5e-4, 1234.56785, 17.00005}) {
        quantities.push_back(std::nextafter(q, 0.0));
        quantities.push_back(std::nextafter(q, 1e9));
    }
    for (double q : quantities) {
        const std::optional<int64_t> n = FidelityHoldingRules::tenThousandths(q);
        ASSERT_TRUE(n.has_value()) << q;
        // Rebuilds the printed quantity from the integer as whole part, period and four
        // zero-padded digits, then compares it with duplicateKey.
        const QString printed =
            QStringLiteral("%1.%2").arg(*n / 10'000).arg(*n % 10'000, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(QStringLiteral("X|") + printed,
                  FidelityHoldingRules::duplicateKey(make("X", q, 1, 1)))
            << std::setprecision(17) << q;
    }
    // Negative zero, negative values, 1e7, 1e300 and NaN give no value.
    for (double q : {-0.0, -1.0, 1e7, 1e300, std::nan("")}) {
        EXPECT_FALSE(FidelityHoldingRules::tenThousandths(q).has_value()) << q;
    }
}

TEST(FidelityHoldingMerge, keysQuantitiesNeverPlausibleByTheirText) {
    FidelityHoldingMerge merge;
    // These quantities give no ten-thousandths value, so the merge must key them by their printed
    // text; true skips plausibility so they are kept at all.
    for (double q : {2e7, 2e7, 3e7, -1.0, -1.00001, -1.0001})
        merge.add(make("AAPL", q, 1, 1), true);
    QList<double> kept;
    for (const Position& p : merge.result()) kept.append(p.quantity);
    // The repeated 2e7 merges and the first copy stays; -1.0 and -1.00001 print alike and merge,
    // while -1.0001 stays separate.
    EXPECT_EQ(kept, QList<double>({2e7, 3e7, -1.0, -1.0001}));
}

}  // namespace
}  // namespace holdara
