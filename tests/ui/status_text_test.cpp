/*
 * The StatusText functions read a snapshot only after snapshotToVariant has turned it into a
 * QVariantMap, so each test goes through that same map. The card cases cut a full sample snapshot
 * down to a chosen status, message and position count, then compare the title, ok flag, status
 * line and count line.
 */
#include "ui/status_text.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/snapshot_variant.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara::ui {
namespace {

struct CardCase {
    const char* name;
    BrokerKind broker;
    SnapshotStatus status;
    std::optional<QString> message;
    int positions;
    const char* title;
    bool ok;
    const char* statusLine;
    const char* countLine;
};

class StatusTextTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(StatusTextTest, CardTexts) {
    const CardCase& c = GetParam();
    PortfolioSnapshot snapshot = test::fullSnapshot(c.broker);
    snapshot.status = c.status;
    snapshot.message = c.message;
    // mid(0, n) keeps the first n positions, and n = 0 leaves none.
    snapshot.positions = snapshot.positions.mid(0, c.positions);
    const QVariantMap map = snapshotToVariant(snapshot);

    EXPECT_EQ(StatusText::brokerTitle(map), QString::fromUtf8(c.title));
    EXPECT_EQ(StatusText::isOk(map), c.ok);
    EXPECT_EQ(StatusText::statusLine(map), QString::fromUtf8(c.statusLine));
    EXPECT_EQ(StatusText::countLine(map), QString::fromUtf8(c.countLine));
}

// statusLine shows the message when there is one and otherwise the status's enum name as written,
// e.g. "needsSignIn". isOk holds only for ok, even with zero positions. countLine counts the
// positions left after trimming.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTextTest,
    ::testing::Values(CardCase{"signInWithoutMessage", BrokerKind::fidelity,
                               SnapshotStatus::needsSignIn, std::nullopt, 0, "Fidelity", false,
                               "needsSignIn", "0 positions"},
                      CardCase{"signInWithMessage", BrokerKind::fidelity,
                               SnapshotStatus::needsSignIn, QStringLiteral("Sign in to Fidelity"),
                               0, "Fidelity", false, "Sign in to Fidelity", "0 positions"},
                      CardCase{"publicNeedsSecret", BrokerKind::publicBroker,
                               SnapshotStatus::needsSecret, std::nullopt, 0, "Public", false,
                               "needsSecret", "0 positions"},
                      CardCase{"publicError", BrokerKind::publicBroker, SnapshotStatus::error,
                               std::nullopt, 0, "Public", false, "error", "0 positions"},
                      CardCase{"okEmpty", BrokerKind::publicBroker, SnapshotStatus::ok,
                               std::nullopt, 0, "Public", true, "ok", "0 positions"},
                      CardCase{"okSome", BrokerKind::fidelity, SnapshotStatus::ok, std::nullopt, 2,
                               "Fidelity", true, "ok", "2 positions"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusText, ChangeLineIsSignedMoneyTwoBlanksAndPercent) {
    PortfolioSnapshot snapshot = test::fullSnapshot();
    snapshot.dayChangeValue = -12.5;
    snapshot.dayChangePercent = -0.25;
    EXPECT_EQ(StatusText::changeLine(snapshotToVariant(snapshot)),
              QStringLiteral("-$12.50  -0.25%"));
}

TEST(StatusText, UpdatedTimeIsTheLocalTimeOfDay) {
    PortfolioSnapshot snapshot = test::fullSnapshot();
    // The time is built in local time, so the expectation formats the same clock time with the
    // default locale's short format instead of a fixed string.
    snapshot.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(14, 5), Qt::LocalTime);
    EXPECT_EQ(StatusText::updatedTime(snapshotToVariant(snapshot)),
              QLocale().toString(QTime(14, 5), QLocale::ShortFormat));
}

TEST(StatusText, RefreshLabelNamesTheInterval) {
    EXPECT_EQ(StatusText::refreshLabel(900), QStringLiteral("15 minutes"));
    EXPECT_EQ(StatusText::refreshLabel(14400), QStringLiteral("4 hours"));
    // 900 s reads "15 minutes" and 14400 s reads "4 hours", while 1234 s, about 20.6 minutes,
    // reads "1 hour".
    EXPECT_EQ(StatusText::refreshLabel(1234), QStringLiteral("1 hour"));
}

}  // namespace
}  // namespace holdara::ui
