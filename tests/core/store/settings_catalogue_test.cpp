/*
 * Tests SettingsCatalogue, which routes each named setting to its own file and announces each
 * change by key through its changed signal. The fixture sets up temporary config and group folders
 * and records every announced key in order. Tests write through set, read through value and
 * stored, and inspect the underlying files directly. A final case fills the group's disk so that a
 * write fails.
 */
#include "store/settings_catalogue.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QSettings>

#include "base/error.h"
#include "store/shared_folder.h"
#include "support/small_disk.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class SettingsCatalogueTest : public ::testing::Test {
protected:
    test::TempConfigHome config;
    test::TempGroup group;
    SettingsCatalogue catalogue;
    // The keys announced, in order.
    QStringList changed;
    // Connected when the fixture is built, so every key announced during a test lands in changed.
    QMetaObject::Connection recording = QObject::connect(
        &catalogue, &SettingsCatalogue::changed, [this](const QString& key) { changed << key; });
};

TEST_F(SettingsCatalogueTest, EachSettingGoesToItsOwnFile) {
    catalogue.set(Settings::refreshOnlyWhileMarketOpen, false);
    catalogue.set(Settings::refreshInterval, 900.0);
    // refreshOnlyWhileMarketOpen is expected in the application settings and
    // refreshIntervalSeconds in the shared file. Neither should land in the other.
    EXPECT_EQ(changed, QStringList({"refreshOnlyWhileMarketOpen", "refreshIntervalSeconds"}));

    EXPECT_FALSE(openAppSettings()->value("refreshOnlyWhileMarketOpen").toBool());
    EXPECT_FALSE(openAppSettings()->contains("refreshIntervalSeconds"));
    QSettings shared(group.path() + "/shared-defaults.ini", QSettings::IniFormat);
    EXPECT_EQ(shared.value("refreshIntervalSeconds").toDouble(), 900);
    EXPECT_FALSE(catalogue.value(Settings::refreshOnlyWhileMarketOpen));
    EXPECT_EQ(catalogue.value(Settings::refreshInterval), 900);
}

TEST_F(SettingsCatalogueTest, StoredTextsReadAsTheRulesSay) {
    // stored gives nothing for texts the rule does not accept, such as "yes", "1" or empty text.
    // value then falls back to true.
    const struct {
        QVariant stored;
        std::optional<bool> read;
    } cases[] = {
        {true, true},
        {false, false},
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("yes"), std::nullopt},
        {QStringLiteral("1"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
    };
    for (const auto& c : cases) {
        {
            const auto settings = openAppSettings();
            settings->setValue("showPublicPanel", c.stored);
        }
        EXPECT_EQ(catalogue.stored(Settings::showPublicPanel), c.read)
            << c.stored.toString().toStdString();
        EXPECT_EQ(catalogue.value(Settings::showPublicPanel), c.read.value_or(true))
            << c.stored.toString().toStdString();
    }
    // A key never written also reads as nothing stored.
    EXPECT_EQ(catalogue.stored(Settings::showFidelityPanel), std::nullopt);
}

TEST_F(SettingsCatalogueTest, AValueARuleRefusesIsStoredAsTheFallback) {
    // 9.0 is outside the scale range, so it is stored as the 1.0 fallback. off is not a hiding
    // level, so the last level is stored as amounts.
    catalogue.set(Settings::panelFontScale, 9.0);
    EXPECT_EQ(catalogue.value(Settings::panelFontScale), 1.0);
    catalogue.set(Settings::privacyLastLevel, PrivacyMode::off);
    EXPECT_EQ(catalogue.value(Settings::privacyLastLevel), PrivacyMode::amounts);
    catalogue.set(Settings::privacyLastLevel, PrivacyMode::all);
    EXPECT_EQ(catalogue.value(Settings::privacyLastLevel), PrivacyMode::all);
}

TEST_F(SettingsCatalogueTest, AFileThatCannotBeWrittenIsReportedAndStillAnnounced) {
    // A 128 KiB disk holds the group folder and is left with no free bytes, so the shared-file
    // write cannot succeed.
    test::SmallDisk disk(group.path(), 128 * 1024);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    ASSERT_TRUE(disk.leaveFree(0));
    EXPECT_THROW(catalogue.set(Settings::refreshInterval, 900.0), Error);
    // The key is announced even though set threw.
    EXPECT_EQ(changed, QStringList({"refreshIntervalSeconds"}));
}

}  // namespace
}  // namespace holdara
