/*
 * Tests how PrivacySettings reads and writes the privacy mode and the last hiding level in the
 * group's shared-defaults.ini. Each test makes a temporary group. It stores texts directly with
 * QSettings or through setMode, then reads them back through the static accessors.
 */
#include "store/privacy_settings.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QSettings>

#include "support/temp_env.h"

namespace holdara {
namespace {

// Opens the INI file the settings are expected to use, so tests can plant or inspect raw values.
QSettings sharedDefaults(const test::TempGroup& group) {
    return QSettings(group.path() + QStringLiteral("/shared-defaults.ini"), QSettings::IniFormat);
}

TEST(PrivacySettingsTest, StoredValuesTable) {
    // Only the exact lowercase words map to modes. Other case, other words, empty text and lists
    // all read as off; "ALL" gives off, for example.
    const struct {
        const char* stored;
        PrivacyMode mode;
    } cases[] = {
        {"off", PrivacyMode::off}, {"amounts", PrivacyMode::amounts}, {"all", PrivacyMode::all},
        {"ALL", PrivacyMode::off}, {"on", PrivacyMode::off},          {"", PrivacyMode::off},
        {"1", PrivacyMode::off},   {"amounts,all", PrivacyMode::off},
    };
    test::TempGroup group;
    for (const auto& c : cases) {
        {
            QSettings suite = sharedDefaults(group);
            suite.setValue(QStringLiteral("privacyMode"), QString::fromLatin1(c.stored));
            suite.setValue(QStringLiteral("privacyLastLevel"), QString::fromLatin1(c.stored));
        }
        EXPECT_EQ(PrivacySettings::mode(), c.mode) << '"' << c.stored << '"';
        // The last level is a hiding level: anything else gives the default one.
        EXPECT_EQ(PrivacySettings::lastLevel(),
                  c.mode == PrivacyMode::off ? PrivacyMode::amounts : c.mode)
            << '"' << c.stored << '"';
    }
}

TEST(PrivacySettingsTest, NothingStoredShowsFigures) {
    test::TempGroup group;
    EXPECT_EQ(PrivacySettings::mode(), PrivacyMode::off);
    EXPECT_EQ(PrivacySettings::lastLevel(), PrivacyMode::amounts);
}

TEST(PrivacySettingsTest, TheLastHidingLevelOutlivesSwitchingOff) {
    test::TempGroup group;
    // Switching to all and then off should leave the mode reading off, with all remembered as the
    // last hiding level.
    PrivacySettings::setMode(PrivacyMode::all);
    PrivacySettings::setMode(PrivacyMode::off);
    EXPECT_EQ(PrivacySettings::mode(), PrivacyMode::off);
    EXPECT_EQ(PrivacySettings::lastLevel(), PrivacyMode::all);
    QSettings suite = sharedDefaults(group);
    EXPECT_EQ(suite.value(QStringLiteral("privacyMode")).toString(), QStringLiteral("off"));
    EXPECT_EQ(suite.value(QStringLiteral("privacyLastLevel")).toString(), QStringLiteral("all"));
}

}  // namespace
}  // namespace holdara
