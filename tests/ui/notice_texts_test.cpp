/*
 * Checks the texts of desktop notices. accessLostNotice gives a summary, body and action for each
 * broker. alertNotices splits a MoveAlert into an optional notice for the broker's total and one
 * for its holdings, formatting each move through a FigureText that can hide amounts or all
 * figures. PrintTo lets gtest show a Notice's three parts when an equality check fails.
 */
#include "ui/notice_texts.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::ui {

// Lives in Notice's namespace, outside the anonymous one, so gtest finds it through
// argument-dependent lookup.
void PrintTo(const Notice& notice, std::ostream* os) {
    *os << '{' << notice.summary.toStdString() << " | " << notice.body.toStdString() << " | "
        << notice.action.toStdString() << '}';
}

namespace {

// Arguments are label, percent change and current value, in that order.
Move move(const char* label, double percent, double value) {
    return {QString::fromLatin1(label), percent, value};
}

TEST(NoticeTextsTest, LostAccessSaysWhatHappenedAndOffersTheWayBack) {
    EXPECT_EQ(accessLostNotice(BrokerKind::fidelity),
              (Notice{QStringLiteral("Fidelity session expired"),
                      QStringLiteral("Sign in again to keep your Fidelity holdings up to date."),
                      QStringLiteral("Sign in…")}));
    EXPECT_EQ(accessLostNotice(BrokerKind::publicBroker),
              (Notice{QStringLiteral("Public.com rejected the API secret"),
                      QStringLiteral("Paste a new secret in Holdara's settings."),
                      QStringLiteral("Open settings…")}));
}

TEST(NoticeTextsTest, AnAlertSaysWhatMovedByHowMuchAndTheNewValue) {
    const struct {
        const char* name;
        MoveAlert alert;
        std::optional<Notice> total;
        std::optional<Notice> holdings;
    } cases[] = {
        {"the broker alone",
         {move("Public", -3.14, 40114.1), {}},
         Notice{QStringLiteral("Public down 3.1% today"),
                QStringLiteral("Total value $40,114.10"),
                {}},
         std::nullopt},
        {"one holding",
         {std::nullopt, {move("NVDA", 6.42, 12480)}},
         std::nullopt,
         Notice{QStringLiteral("NVDA up 6.4% today · $12,480.00"),
                QStringLiteral("Held at Public"),
                {}}},
        {"both, several holdings in one notice",
         {move("Public", 2.0, 500), {move("NVDA", 6.42, 12480), move("AMD", -5, 700.5)}},
         Notice{QStringLiteral("Public up 2.0% today"), QStringLiteral("Total value $500.00"), {}},
         Notice{QStringLiteral("2 holdings at Public moved today"),
                QStringLiteral("NVDA up 6.4% today · $12,480.00\n"
                               "AMD down 5.0% today · $700.50"),
                {}}},
    };
    for (const auto& c : cases) {
        // Percentages print with one decimal and a direction word, so -3.14 reads down 3.1%.
        // Values print as dollars with thousands separators, so 40114.1 reads $40,114.10. A single
        // holding becomes the summary, while several holdings are counted in the summary and
        // listed one per line in the body.
        const AlertNotices notices = alertNotices(BrokerKind::publicBroker, c.alert, FigureText());
        EXPECT_EQ(notices.total, c.total) << c.name;
        EXPECT_EQ(notices.holdings, c.holdings) << c.name;
    }
}

// Eight holdings give a summary counting all eight, five listed lines, and a sixth line naming the
// remaining 8 - 5 = 3.
TEST(NoticeTextsTest, ManyHoldingsAreListedUpToFiveAndCounted) {
    MoveAlert alert;
    for (int i = 0; i < 8; ++i) alert.positions << move("X", 3, 1);
    const AlertNotices notices = alertNotices(BrokerKind::fidelity, alert, FigureText());
    ASSERT_TRUE(notices.holdings);
    EXPECT_EQ(notices.holdings->summary, QStringLiteral("8 holdings at Fidelity moved today"));
    const QStringList lines = notices.holdings->body.split(u'\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("X up 3.0% today · $1.00"));
    EXPECT_EQ(lines.last(), QStringLiteral("and 3 more"));
}

// Hidden amounts leave the move in percent; hidden figures leave only that
// the threshold was passed. No notice ever holds a dollar amount then.
TEST(NoticeTextsTest, AlertsFollowThePrivacyLevel) {
    // One broker move and two holding moves, rendered at each privacy level listed in the cases
    // below.
    const MoveAlert alert{move("Public", -3.14, 40114.1),
                          {move("NVDA", 6.42, 12480), move("AMD", -5, 700.5)}};
    const struct {
        PrivacyMode mode;
        Notice total;
        const char* holdingLines;
    } cases[] = {
        {PrivacyMode::amounts,
         {QStringLiteral("Public down 3.1% today"), QString(), {}},
         "NVDA up 6.4% today\nAMD down 5.0% today"},
        {PrivacyMode::all,
         {QStringLiteral("Public moved past your alert threshold today"), QString(), {}},
         "NVDA moved past your alert threshold today\nAMD moved past your alert threshold today"},
    };
    for (const auto& c : cases) {
        const AlertNotices notices =
            alertNotices(BrokerKind::publicBroker, alert, FigureText(c.mode));
        // With amounts hidden, the total keeps its percent summary and loses its body. With all
        // figures hidden, only the threshold-passed sentence remains.
        EXPECT_EQ(notices.total, c.total);
        ASSERT_TRUE(notices.holdings);
        EXPECT_EQ(notices.holdings->body, QString::fromUtf8(c.holdingLines));
        EXPECT_FALSE(notices.holdings->body.contains(u'$'));
    }
    // Under hidden amounts, a single holding still gets its own move as the summary rather than a
    // count.
    const AlertNotices one =
        alertNotices(BrokerKind::publicBroker, {std::nullopt, {move("A", 3, 4)}},
                     FigureText(PrivacyMode::amounts));
    ASSERT_TRUE(one.holdings);
    EXPECT_EQ(one.holdings->summary, QStringLiteral("A up 3.0% today"));
}

}  // namespace
}  // namespace holdara::ui
