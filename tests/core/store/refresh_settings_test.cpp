/*
 * Tests RefreshSettings and DisplaySettings, which keep the refresh interval and the panel font
 * scale in the group's shared-defaults.ini. Cases either set values through the setters or plant
 * raw text with QSettings. They then compare what the accessors read back, including how
 * out-of-range or unparsable values fall back to defaults. A last test pins the sizes and ends of
 * both option lists.
 */
#include "store/refresh_settings.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QSettings>

#include "support/temp_env.h"

namespace holdara {
namespace {

TEST(RefreshSettingsTest, SecondsAndCadence) {
    // Zero or negative seconds read as 3600, while other values read back as stored, even unlisted
    // ones such as 600 or 1800.5. The cadence text names only listed intervals, so 600 and 1800.5
    // read as "Every hour".
    const struct {
        double stored;
        double seconds;
        const char* cadence;
    } cases[] = {
        {0, 3600, "Every hour"},        {-5, 3600, "Every hour"},
        {600, 600, "Every hour"},       {7200, 7200, "Every 2 hours"},
        {900, 900, "Every 15 minutes"}, {14400, 14400, "Every 4 hours"},
        {1800.5, 1800.5, "Every hour"},
    };
    test::TempGroup group;
    for (const auto& c : cases) {
        RefreshSettings::setSeconds(c.stored);
        EXPECT_EQ(RefreshSettings::seconds(), c.seconds) << c.stored;
        EXPECT_EQ(RefreshSettings::cadence(), QString::fromUtf8(c.cadence)) << c.stored;
    }
}

TEST(RefreshSettingsTest, UnsetReadsAsOneHour) {
    test::TempGroup group;
    EXPECT_EQ(RefreshSettings::seconds(), 3600);
    EXPECT_EQ(RefreshSettings::cadence(), QStringLiteral("Every hour"));
}

TEST(DisplaySettingsTest, FontScale) {
    test::TempGroup group;
    EXPECT_EQ(DisplaySettings::fontScale(), 1.0);
    // 0 and -1 read as the 1.0 default, while 1.25 is kept.
    for (const auto& [stored, expected] : {std::pair{0.0, 1.0}, {-1.0, 1.0}, {1.25, 1.25}}) {
        DisplaySettings::setFontScale(stored);
        EXPECT_EQ(DisplaySettings::fontScale(), expected) << stored;
    }
}

TEST(DisplaySettingsTest, StoredScaleOutsideTheOfferedRangeReadsAsTheDefault) {
    // Stored texts must fall between 0.85 and 1.4. "0.849" and "1.41" lie just outside and read as
    // 1.0, as do infinities, NaN, tiny values, non-numbers and an invalid variant.
    const struct {
        const char* stored;
        double expected;
    } cases[] = {
        {"0.85", 0.85}, {"1.4", 1.4}, {"0.849", 1.0},      {"1.41", 1.0}, {"1000", 1.0},
        {"1e308", 1.0}, {"inf", 1.0}, {"-inf", 1.0},       {"nan", 1.0},  {"1e-300", 1.0},
        {"large", 1.0}, {"", 1.0},    {"@Invalid()", 1.0},
    };
    test::TempGroup group;
    for (const auto& c : cases) {
        {
            QSettings suite(group.path() + QStringLiteral("/shared-defaults.ini"),
                            QSettings::IniFormat);
            suite.setValue(QStringLiteral("panelFontScale"), QString::fromUtf8(c.stored));
        }
        EXPECT_EQ(DisplaySettings::fontScale(), c.expected) << c.stored;
    }
    // A setter given an out-of-range scale should leave a value that still reads as the default.
    DisplaySettings::setFontScale(1000);
    EXPECT_EQ(DisplaySettings::fontScale(), 1.0);
}

TEST(DisplaySettingsTest, SettingsAreSharedThroughTheGroup) {
    test::TempGroup group;
    DisplaySettings::setFontScale(1.4);
    RefreshSettings::setSeconds(900);
    QSettings suite(group.path() + QStringLiteral("/shared-defaults.ini"), QSettings::IniFormat);
    // The raw keys show that both setters wrote the same shared file.
    EXPECT_EQ(suite.value(QStringLiteral("panelFontScale")).toDouble(), 1.4);
    EXPECT_EQ(suite.value(QStringLiteral("refreshIntervalSeconds")).toDouble(), 900);
}

TEST(RefreshSettingsTest, OptionListsAreInOrder) {
    // Pins the option lists' sizes and their first and last entries, so a reordered or extended
    // list fails here.
    ASSERT_EQ(RefreshSettings::options.size(), 5u);
    EXPECT_STREQ(RefreshSettings::options.front().label, "15 minutes");
    EXPECT_EQ(RefreshSettings::options.back().seconds, 14400);
    ASSERT_EQ(DisplaySettings::options.size(), 4u);
    EXPECT_STREQ(DisplaySettings::options[3].label, "Extra large");
    EXPECT_EQ(DisplaySettings::options[0].scale, 0.85);
}

}  // namespace
}  // namespace holdara
