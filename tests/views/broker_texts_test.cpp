/*
 * Tests brokerTexts, which turns a snapshot, its health, a DateText (locale and time zone), a
 * "now" time and an optional FigureText privacy level into a BrokerTexts bundle of strings, flags
 * and tones for each surface. It also covers allBrokersTexts for the summed brokers and
 * holdingTodayText for one holding. snapshotWith builds snapshots with a fixed update time and
 * numbered positions. textsOf passes the snapshot's own outcome and uses the update time as "now",
 * so times read as today's clock time.
 */
#include "views/broker_texts.h"

#include <gtest/gtest.h>

#include "format/money_format.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara::views {
namespace {

// 09:05 UTC is both the update time and, in textsOf, "now", so en_US/UTC texts show "9:05 AM" with
// no day or date.
const QDateTime updated = QDateTime::fromString("2026-12-16T09:05:00Z", Qt::ISODate);

// Clears the sample's positions and adds rows S0, S1, … valued 100, 200, …, each in account X1
// named "Brokerage".
PortfolioSnapshot snapshotWith(BrokerKind broker, SnapshotStatus status,
                               std::optional<QString> message, int positions) {
    PortfolioSnapshot snapshot = test::fullSnapshot(broker);
    snapshot.status = status;
    snapshot.message = std::move(message);
    snapshot.updatedAt = updated;
    snapshot.positions.clear();
    for (int i = 0; i < positions; ++i) {
        Position row = test::row(QStringLiteral("S%1").arg(i), 1, 100 * (i + 1), 1, "X1");
        row.accountName = QStringLiteral("Brokerage");
        snapshot.positions.append(row);
    }
    return snapshot;
}

// The texts of a snapshot with the health it records, read when it was updated.
BrokerTexts textsOf(const PortfolioSnapshot& snapshot, const DateText& dates) {
    return brokerTexts(snapshot, snapshot.outcome(), dates, updated);
}

// What each surface shows of a snapshot in each state: the drop-down card
// (statusLine, positions), the panel (showsTotals, showsList, panelMessage),
// the settings summary (message, rows) and the tray (tooltipLine).
TEST(BrokerTextsTest, WhatEachStateShows) {
    // Without a message, the panel falls back to this text, the status line to the status's own
    // name, and message to empty.
    const QString finishSetup = QStringLiteral("Open Holdara to finish setup.");
    const struct {
        const char* name;
        PortfolioSnapshot snapshot;
        const char* title;
        bool totals;
        bool list;
        QString message;
        QString statusLine;
        QString panelMessage;
        QString positions;
        // Totals show only for ok. The list shows only for ok with rows, and summary rows stop at
        // eight (twelve give 8). Rows kept after a failure are still counted in positions but not
        // listed, and one row reads "1 position".
        qsizetype summaryRows;
    } cases[] = {
        {"needs sign-in, no message",
         snapshotWith(BrokerKind::fidelity, SnapshotStatus::needsSignIn, std::nullopt, 0),
         "Fidelity", false, false, "", "needsSignIn", finishSetup, "0 positions", 0},
        {"needs sign-in with a message",
         snapshotWith(BrokerKind::fidelity, SnapshotStatus::needsSignIn, "Sign in to Fidelity", 0),
         "Fidelity", false, false, "Sign in to Fidelity", "Sign in to Fidelity",
         "Sign in to Fidelity", "0 positions", 0},
        {"needs a secret",
         snapshotWith(BrokerKind::publicBroker, SnapshotStatus::needsSecret, std::nullopt, 0),
         "Public", false, false, "", "needsSecret", finishSetup, "0 positions", 0},
        {"failed, rows kept",
         snapshotWith(BrokerKind::publicBroker, SnapshotStatus::error, "Timed out", 3), "Public",
         false, false, "Timed out", "Timed out", "Timed out", "3 positions", 0},
        {"empty with rows", snapshotWith(BrokerKind::fidelity, SnapshotStatus::empty, "Nothing", 2),
         "Fidelity", false, false, "Nothing", "Nothing", "Nothing", "2 positions", 0},
        {"ok, none", snapshotWith(BrokerKind::publicBroker, SnapshotStatus::ok, std::nullopt, 0),
         "Public", true, false, "", "ok", finishSetup, "0 positions", 0},
        {"ok, one", snapshotWith(BrokerKind::fidelity, SnapshotStatus::ok, std::nullopt, 1),
         "Fidelity", true, true, "", "ok", finishSetup, "1 position", 1},
        {"ok, twelve", snapshotWith(BrokerKind::fidelity, SnapshotStatus::ok, "ignored", 12),
         "Fidelity", true, true, "ignored", "ignored", "ignored", "12 positions", 8},
    };
    const DateText dates("en_US", "UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BrokerTexts texts = textsOf(c.snapshot, dates);
        EXPECT_EQ(texts.title, QString::fromUtf8(c.title));
        EXPECT_EQ(texts.showsTotals, c.totals);
        EXPECT_EQ(texts.showsList, c.list);
        EXPECT_EQ(texts.message, c.message);
        EXPECT_EQ(texts.statusLine, c.statusLine);
        EXPECT_EQ(texts.panelMessage, c.panelMessage);
        EXPECT_EQ(texts.positions, c.positions);
        EXPECT_EQ(texts.summaryRows.size(), c.summaryRows);
        // The tooltip is the title and ": ", followed by either the total, two spaces and the
        // change line, or the status line when there are no totals.
        EXPECT_EQ(
            texts.tooltipLine,
            texts.title + QStringLiteral(": ") +
                (c.totals ? texts.total + QStringLiteral("  ") + texts.changeLine : c.statusLine));
    }
}

TEST(BrokerTextsTest, FiguresTimesAndTones) {
    PortfolioSnapshot snapshot =
        snapshotWith(BrokerKind::publicBroker, SnapshotStatus::ok, std::nullopt, 2);
    snapshot.totalValue = 12345.5;
    snapshot.dayChangeValue = -12.5;
    // The day tone follows the dollar change: -12.5 gives Loss although the percent is positive.
    snapshot.dayChangePercent = 0.25;  // the tone follows the dollar change
    const BrokerTexts texts = textsOf(snapshot, DateText("en_US", "UTC"));
    EXPECT_EQ(texts.total, QStringLiteral("$12,345.50"));
    EXPECT_EQ(texts.dayChange, QStringLiteral("-$12.50"));
    EXPECT_EQ(texts.dayPercent, QStringLiteral("+0.25%"));
    // The change line is the day change and the percent joined by two spaces. The totals line is
    // the total and the day change.
    EXPECT_EQ(texts.changeLine, QStringLiteral("-$12.50  +0.25%"));
    EXPECT_EQ(texts.totalsLine, QStringLiteral("$12,345.50  -$12.50"));
    EXPECT_EQ(texts.dayTone, Tone::Loss);
    // en_US puts a narrow no-break space (U+202F) between the time and AM.
    EXPECT_EQ(texts.time, QString::fromUtf8("9:05\u202fAM"));
    EXPECT_EQ(texts.updated, QString::fromUtf8("Updated 9:05\u202fAM"));
    EXPECT_EQ(texts.tooltipLine, QStringLiteral("Public: $12,345.50  -$12.50  +0.25%"));

    snapshot.dayChangeValue = 0;
    // A zero dollar change gives Secondary, whatever the percent.
    EXPECT_EQ(textsOf(snapshot, DateText("en_US", "UTC")).dayTone, Tone::Secondary);
    // Berlin is one hour ahead of UTC in December, so 09:05 UTC shows as 10:05.
    EXPECT_EQ(textsOf(snapshot, DateText("en_US", "Europe/Berlin")).time,
              QString::fromUtf8("10:05\u202fAM"));
}

// Each privacy level over every figure the texts hold, for figures of every
// size and sign: a hidden figure is the one mask and takes no tone.
TEST(BrokerTextsTest, PrivacyMasksEveryHiddenFigureAlike) {
    // Includes zero, values too small to show in cents and very large values, of both signs, so
    // masking cannot depend on the size or sign of a figure.
    const double magnitudes[] = {0, -1234.56, 1e-7, -1e-7, 1e12, -1e12};
    const QString mask = FigureText::mask();
    for (const PrivacyMode mode : {PrivacyMode::off, PrivacyMode::amounts, PrivacyMode::all}) {
        // off shows everything, amounts hides the dollar figures, and all also hides the percents.
        const FigureText figures(mode);
        for (const double value : magnitudes) {
            SCOPED_TRACE(testing::Message() << rawValue(mode) << ' ' << value);
            PortfolioSnapshot s =
                snapshotWith(BrokerKind::publicBroker, SnapshotStatus::ok, std::nullopt, 1);
            s.totalValue = value;
            s.dayChangeValue = value;
            s.dayChangePercent = value;
            s.cash = value;
            s.positions[0].marketValue = value;
            s.positions[0].dayChangeValue = value;
            s.positions[0].dayChangePercent = value;
            // The FigureText is passed explicitly here, unlike textsOf, which uses the default.
            const BrokerTexts texts =
                brokerTexts(s, s.outcome(), DateText("en_US", "UTC"), updated, figures);
            const SummaryRow& row = texts.summaryRows.front();

            const bool amounts = mode != PrivacyMode::off;
            const bool percents = mode == PrivacyMode::all;
            for (const QString& amount : {texts.total, texts.dayChange, row.value}) {
                EXPECT_EQ(amount == mask, amounts) << amount.toStdString();
            }
            for (const QString& percent : {texts.dayPercent, row.dayPercent}) {
                EXPECT_EQ(percent == mask, percents) << percent.toStdString();
            }
            // When amounts are hidden, no dollar sign may appear anywhere, including the combined
            // tooltip and today lines, and the day tone carries no gain or loss.
            if (amounts) {
                EXPECT_EQ(texts.dayTone, Tone::Secondary);
                EXPECT_EQ(texts.titledTotal, QStringLiteral("Public · ") + mask);
                EXPECT_FALSE(texts.tooltipLine.contains(u'$')) << texts.tooltipLine.toStdString();
                EXPECT_FALSE(texts.todayLine.contains(u'$')) << texts.todayLine.toStdString();
            } else {
                EXPECT_EQ(texts.dayTone, toneOf(value));
            }
            // The percent tone and the row's tone take Secondary only when percents are hidden.
            // Otherwise the row's tone follows rowDayPercent.
            EXPECT_EQ(texts.dayPercentTone, percents ? Tone::Secondary : toneOf(value));
            EXPECT_EQ(row.tone,
                      percents ? Tone::Secondary : toneOf(s.positions[0].rowDayPercent()));
            // Whether figures are shown at all does not depend on the level.
            EXPECT_TRUE(texts.showsTotals);
        }
    }
}

TEST(BrokerTextsTest, SummaryRowsAreTheFirstEightInSnapshotOrder) {
    PortfolioSnapshot s =
        snapshotWith(BrokerKind::publicBroker, SnapshotStatus::ok, std::nullopt, 12);
    // The zero market value is priced at quantity x price, 4 x 52.5 = 210. The percent then comes
    // from the change over the earlier value: 10 / (210 - 10) x 100 = 5%.
    s.positions[1].marketValue = 0;  // valued at quantity x price: 4 x 52.5 = 210
    s.positions[1].quantity = 4;
    s.positions[1].lastPrice = 52.5;
    s.positions[1].dayChangeValue = 10;
    // An explicit dayChangePercent is used as it is, instead of being computed from the value.
    s.positions[2].dayChangePercent = -1.25;
    // Without an account name, the row falls back to the account id, "X1".
    s.positions[3].accountName.reset();
    s.positions[4].symbol = QStringLiteral("912828YK0");
    // The expected label for this row is "T 1.5%", taken from the name rather than from the
    // symbol.
    s.positions[4].name = QStringLiteral("T 1.5% 10/31/2024");

    const BrokerTexts texts = textsOf(s, DateText("en_US", "UTC"));
    const auto row = [](const char* label, const char* account, double value, double percent) {
        return SummaryRow{QString::fromUtf8(label), QString::fromUtf8(account),
                          MoneyFormat::usd(value), MoneyFormat::percent(percent), toneOf(percent)};
    };
    // Every other row gets its percent as change / (value - change) x 100. S0 gives 1 / 99 x 100.
    const QList<SummaryRow> expected{
        row("S0", "Brokerage", 100, 1.0 / 99 * 100),
        row("S1", "Brokerage", 210, 10.0 / 200 * 100),
        row("S2", "Brokerage", 300, -1.25),
        row("S3", "X1", 400, 1.0 / 399 * 100),
        row("T 1.5%", "Brokerage", 500, 1.0 / 499 * 100),
        row("S5", "Brokerage", 600, 1.0 / 599 * 100),
        row("S6", "Brokerage", 700, 1.0 / 699 * 100),
        row("S7", "Brokerage", 800, 1.0 / 799 * 100),
    };
    EXPECT_EQ(texts.summaryRows, expected);
    EXPECT_EQ(texts.summaryRows[2].tone, Tone::Loss);
}

// The figures kept after a failure, dimmed, with one line that says why and
// since when; the day's name when they are not from today.
TEST(BrokerTextsTest, FiguresThatAreNotCurrentSayWhy) {
    // Same-day times show only the clock time. Earlier days in the week show the weekday and time,
    // and a week or more back shows the full date.
    const QDateTime now = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);  // Wed
    const QDateTime today = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);
    const QDateTime monday = QDateTime::fromString("2026-12-14T15:58:00Z", Qt::ISODate);
    const QDateTime retry = QDateTime::fromString("2026-12-16T16:05:00Z", Qt::ISODate);
    // A health is given as {state, the time the values are as of, the retry time, a fourth field
    // left empty here}.
    const struct {
        const char* name;
        BrokerKind broker;
        SnapshotHealth health;
        const char* line;
        bool dimmed;
        bool signIn;
    } cases[] = {
        {"current",
         BrokerKind::publicBroker,
         {HealthState::current, today, {}, {}},
         "",
         false,
         false},
        {"refreshing",
         BrokerKind::publicBroker,
         {HealthState::refreshing, today, {}, {}},
         "",
         false,
         false},
        {"offline",
         BrokerKind::publicBroker,
         {HealthState::offline, today, retry, {}},
         "Offline · as of 10:50\u202fAM",
         true,
         false},
        {"stale",
         BrokerKind::publicBroker,
         {HealthState::stale, monday, {}, {}},
         "Out of date · as of Mon 3:58\u202fPM",
         true,
         false},
        {"throttled",
         BrokerKind::publicBroker,
         {HealthState::throttled, today, retry, {}},
         "Rate-limited by Public · retrying at 4:05\u202fPM",
         true,
         false},
        {"throttled, no time",
         BrokerKind::publicBroker,
         {HealthState::throttled, today, {}, {}},
         "Rate-limited by Public · as of 10:50\u202fAM",
         true,
         false},
        {"expired",
         BrokerKind::fidelity,
         {HealthState::sessionExpired, monday, {}, {}},
         "Fidelity session expired",
         true,
         true},
        {"page changed",
         BrokerKind::fidelity,
         {HealthState::sourceChanged, monday, {}, {}},
         "Fidelity's page changed · as of Mon 3:58\u202fPM",
         true,
         false},
        {"secret rejected",
         BrokerKind::publicBroker,
         {HealthState::secretRejected, today, {}, {}},
         "Public rejected the API secret · as of 10:50\u202fAM",
         true,
         false},
        {"error, time unknown",
         BrokerKind::publicBroker,
         {HealthState::error, {}, {}, {}},
         "Refresh failed",
         false,
         false},
        {"a week ago",
         BrokerKind::publicBroker,
         {HealthState::offline, now.addDays(-8), {}, {}},
         "Offline · as of Dec 8, 2026, 3:50\u202fPM",
         true,
         false},
    };
    const DateText dates("en_US", "UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot's status is error in every case, yet totals show whenever the health has an
        // as-of time, so the health decides, not the status.
        PortfolioSnapshot snapshot = snapshotWith(c.broker, SnapshotStatus::error, "x", 2);
        snapshot.health = c.health;
        const BrokerTexts texts = brokerTexts(snapshot, c.health, dates, now);
        EXPECT_EQ(texts.healthLine, QString::fromUtf8(c.line));
        EXPECT_EQ(texts.figuresDimmed, c.dimmed);
        EXPECT_EQ(texts.offersSignIn, c.signIn);
        EXPECT_EQ(texts.showsTotals, c.health.valuesAsOf.has_value());
        // When figures show with a health line, the tooltip keeps the total and ends with that
        // line after " · ".
        if (texts.showsTotals && !texts.healthLine.isEmpty()) {
            EXPECT_TRUE(texts.tooltipLine.endsWith(QStringLiteral(" · ") + texts.healthLine))
                << texts.tooltipLine.toStdString();
            EXPECT_TRUE(texts.tooltipLine.contains(texts.total)) << texts.tooltipLine.toStdString();
        }
    }
}

// What the user can do about a broker from where its state shows: sign in
// where a sign-in is missing or over, open the settings where the API secret is.
TEST(BrokerTextsTest, OffersTheActionItsStateNeeds) {
    // The status is ok in every case, so only the health state decides which action is offered.
    const QDateTime now = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);
    const struct {
        BrokerKind broker;
        HealthState state;
        bool signIn;
        bool settings;
    } cases[] = {
        {BrokerKind::fidelity, HealthState::needsSignIn, true, false},
        {BrokerKind::fidelity, HealthState::sessionExpired, true, false},
        {BrokerKind::publicBroker, HealthState::needsSecret, false, true},
        {BrokerKind::publicBroker, HealthState::secretRejected, false, true},
        {BrokerKind::publicBroker, HealthState::current, false, false},
        {BrokerKind::publicBroker, HealthState::offline, false, false},
        {BrokerKind::fidelity, HealthState::error, false, false},
    };
    const DateText dates("en_US", "UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.state)));
        const PortfolioSnapshot snapshot = snapshotWith(c.broker, SnapshotStatus::ok, {}, 1);
        // The health is passed in directly instead of being read from the snapshot.
        const BrokerTexts texts = brokerTexts(snapshot, {c.state, now, {}, {}}, dates, now);
        EXPECT_EQ(texts.offersSignIn, c.signIn);
        EXPECT_EQ(texts.offersSettings, c.settings);
    }
}

// What a search result shows of a broker and of one holding: the total with
// the title, then the day and how fresh the figures are.
TEST(BrokerTextsTest, TitledTotalAndTodayLine) {
    // The today line is the signed change, the percent in brackets and "today", then the health
    // line when there is one, otherwise just "as of" and the time. A zero change shows "$0.00"
    // with no sign, while its percent shows "+0.00%".
    const QDateTime now = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);
    const QDateTime read = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);
    const struct {
        const char* name;
        double change;
        double percent;
        SnapshotHealth health;
        const char* todayLine;
    } cases[] = {
        {"current, gain",
         30.85,
         0.08,
         {HealthState::current, read, {}, {}},
         "+$30.85 (+0.08%) today · as of 10:50\u202fAM"},
        {"current, loss",
         -1204.5,
         -1.5,
         {HealthState::current, read, {}, {}},
         "-$1,204.50 (-1.50%) today · as of 10:50\u202fAM"},
        {"offline",
         30.85,
         0.08,
         {HealthState::offline, read, {}, {}},
         "+$30.85 (+0.08%) today · Offline · as of 10:50\u202fAM"},
        {"refreshing",
         0,
         0,
         {HealthState::refreshing, read, {}, {}},
         "$0.00 (+0.00%) today · as of 10:50\u202fAM"},
    };
    const DateText dates("en_US", "UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortfolioSnapshot snapshot =
            snapshotWith(BrokerKind::publicBroker, SnapshotStatus::ok, {}, 1);
        snapshot.totalValue = 40114.1;
        snapshot.dayChangeValue = c.change;
        snapshot.dayChangePercent = c.percent;
        const BrokerTexts texts = brokerTexts(snapshot, c.health, dates, now);
        EXPECT_EQ(texts.titledTotal, QStringLiteral("Public · $40,114.10"));
        EXPECT_EQ(texts.todayLine, QString::fromUtf8(c.todayLine));
    }
}

TEST(BrokerTextsTest, AllBrokersTakeTheSameTextsUnderTheirTitle) {
    const QDateTime now = QDateTime::fromString("2026-12-16T15:50:00Z", Qt::ISODate);
    const QDateTime read = QDateTime::fromString("2026-12-16T10:50:00Z", Qt::ISODate);
    // The sum's broker is Fidelity, which is why the session-expired line below names Fidelity.
    PortfolioSnapshot sum;
    sum.broker = BrokerKind::fidelity;
    sum.updatedAt = read;
    sum.totalValue = 100000;
    sum.dayChangeValue = 400;
    // 0.4016 rounds to two decimals, giving "+0.40%".
    sum.dayChangePercent = 0.4016;
    sum.health = SnapshotHealth{HealthState::current, read, {}, {}};
    const DateText dates("en_US", "UTC");

    BrokerTexts texts = allBrokersTexts(sum, dates, now);
    EXPECT_EQ(texts.titledTotal, QStringLiteral("All brokers · $100,000.00"));
    EXPECT_EQ(texts.todayLine, QString::fromUtf8("+$400.00 (+0.40%) today · as of 10:50\u202fAM"));
    EXPECT_EQ(texts.tooltipLine, QStringLiteral("All brokers: $100,000.00  +$400.00  +0.40%"));
    EXPECT_FALSE(texts.figuresDimmed);

    // The health names the broker it comes from; the privacy level masks the figures.
    sum.health = SnapshotHealth{HealthState::sessionExpired, read, {}, {}};
    // Hiding amounts masks the total but keeps the percent, and an expired session dims the
    // figures.
    texts = allBrokersTexts(sum, dates, now, FigureText(PrivacyMode::amounts));
    EXPECT_EQ(texts.healthLine, QStringLiteral("Fidelity session expired"));
    EXPECT_TRUE(texts.figuresDimmed);
    EXPECT_EQ(texts.total, FigureText::mask());
    EXPECT_EQ(texts.dayPercent, QStringLiteral("+0.40%"));
}

TEST(BrokerTextsTest, HoldingTodayText) {
    const struct {
        double value;
        double percent;
        const char* text;
    } cases[] = {{4737.5, 0.66, "$4,737.50 · +0.66% today"},
                 {12.0, -3.25, "$12.00 · -3.25% today"},
                 {0, 0, "$0.00 · +0.00% today"}};
    // The value and the signed percent, joined by " · " and followed by "today". A zero percent
    // still shows as "+0.00%".
    for (const auto& c : cases) {
        EXPECT_EQ(holdingTodayText(c.value, c.percent), QString::fromUtf8(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace holdara::views
