/*
 * Tests the settings page texts. lastUpdatedText formats an optional instant through a
 * views::DateText built from a locale and a zone name, and updateStatusTone maps each
 * update-status kind to a tone. Each table row runs in a loop, and the locale or status message is
 * streamed into the failure output so a failing row can be told apart.
 */
#include "ui/settings_texts.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

// This is 17:55 UTC. On this December day New York is UTC-5, so the zone test expects the same
// instant to read 12:55 PM.
const QDateTime evening = QDateTime::fromString("2026-12-16T17:55:00Z", Qt::ISODate);

TEST(SettingsTextsTest, LastUpdatedText) {
    struct Case {
        const char* locale;
        std::optional<QDateTime> lastUpdate;
        QString expected;
    };
    // An absent time gives "Last updated: never" with a colon, while a present one has no colon.
    // The en_US row holds a narrow no-break space (U+202F) before PM, so a plain space there would
    // fail the comparison.
    const Case cases[] = {
        {"en_US", std::nullopt, "Last updated: never"},
        {"en_US", evening, QString::fromUtf8("Last updated Dec 16, 2026, 5:55\u202fPM")},
        {"de_DE", evening, "Last updated 16.12.2026, 17:55"},
        {"en_GB", evening, "Last updated 16 Dec 2026, 17:55"},
    };
    for (const Case& c : cases) {
        const views::DateText dates(c.locale, "UTC");
        EXPECT_EQ(lastUpdatedText(c.lastUpdate, dates), c.expected) << c.locale;
    }
}

TEST(SettingsTextsTest, LastUpdatedTextIsInTheGivenTimeZone) {
    const views::DateText dates("en_US", "America/New_York");
    EXPECT_EQ(lastUpdatedText(evening, dates),
              QString::fromUtf8("Last updated Dec 16, 2026, 12:55\u202fPM"));
}

TEST(SettingsTextsTest, UpdateStatusTone) {
    struct Case {
        AppUpdateStatus status;
        views::Tone expected;
    };
    // Only available maps to Gain and only failed maps to Loss; idle, checking and upToDate all
    // fall to Secondary.
    const Case cases[] = {
        {AppUpdateStatus::available("1.5 (60)"), views::Tone::Gain},
        {AppUpdateStatus::failed("The server is down."), views::Tone::Loss},
        {AppUpdateStatus::idle(), views::Tone::Secondary},
        {AppUpdateStatus::checking(), views::Tone::Secondary},
        {AppUpdateStatus::upToDate(), views::Tone::Secondary},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(updateStatusTone(c.status.kind()), c.expected)
            << c.status.message().toStdString();
    }
}

}  // namespace
}  // namespace holdara::ui
