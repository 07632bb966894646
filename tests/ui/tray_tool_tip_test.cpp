/*
 * Checks trayToolTip, which joins an optional sum line, the attention reasons, an optional
 * last-error text and the broker lines into one newline-separated tooltip. The cases fix the
 * order: the sum first (only when not empty), then "Holdara", then one line per reason in the
 * order given, then the broker lines.
 */
#include "ui/tray_tool_tip.h"

#include <gtest/gtest.h>

namespace holdara::ui {
namespace {

// The sum of all brokers first where it shows; the reasons in words, in the
// state's order, before the brokers' lines.
TEST(TrayToolTipTest, NamesHoldaraThenEachReasonThenTheBrokers) {
    using Attention = AppState::Attention;
    // Shared by several cases, so the broker lines always follow the reasons in the same order.
    const QStringList brokers{QStringLiteral("Fidelity: $1.00"), QStringLiteral("Public: $2.00")};
    // An empty sum means no sum line. The lastError reason shows the error text when there is one,
    // and "Refresh failed" when there is not.
    const struct {
        const char* name;
        QString sum;
        QList<Attention> attention;
        std::optional<QString> lastError;
        QStringList brokers;
        const char* expected;
    } cases[] = {
        {"calm, not started", {}, {}, {}, {}, "Holdara"},
        {"calm, started", {}, {}, {}, brokers, "Holdara\nFidelity: $1.00\nPublic: $2.00"},
        {"both brokers' figures",
         QStringLiteral("All brokers: $3.00  +$0.00  +0.00%"),
         {Attention::updateAvailable},
         {},
         brokers,
         "All brokers: $3.00  +$0.00  +0.00%\nHoldara\nUpdate available\nFidelity: "
         "$1.00\nPublic: $2.00"},
        {"every reason",
         {},
         {Attention::fidelitySignIn, Attention::publicSecret, Attention::lastError,
          Attention::updateAvailable},
         QStringLiteral("Public: server said no"),
         {},
         "Holdara\nFidelity needs a sign-in\nPublic needs its API secret\nPublic: server said "
         "no\nUpdate available"},
        {"update, started",
         {},
         {Attention::updateAvailable},
         {},
         brokers,
         "Holdara\nUpdate available\nFidelity: $1.00\nPublic: $2.00"},
        {"failure without its text", {}, {Attention::lastError}, {}, {}, "Holdara\nRefresh failed"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the case's name, because the table holds several cases that look
        // alike.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trayToolTip(c.sum, c.attention, c.lastError, c.brokers),
                  QString::fromUtf8(c.expected));
    }
}

}  // namespace
}  // namespace holdara::ui
