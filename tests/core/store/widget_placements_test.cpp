/*
 * Tests that widget placements round-trip through an INI settings file in the config folder named
 * by XDG_CONFIG_HOME. The fixture points that variable at a fresh temporary folder, so each test
 * starts with nothing placed. Stored entries that are incomplete or past the read limit are
 * dropped. The widget host's executable is looked up through an environment variable first.
 */
#include "store/widget_placements.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/widget_host_launch.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class WidgetPlacementsTest : public ::testing::Test {
protected:
    // dir_ is declared before config_, so it is already built when its path is read here. Members
    // are destroyed in reverse order, so config_ goes before the folder is removed.
    WidgetPlacementsTest() : config_("XDG_CONFIG_HOME", dir_.path().toUtf8()) {}

    QTemporaryDir dir_;
    test::ScopedEnv config_;
};

TEST_F(WidgetPlacementsTest, SavedPlacementsReadBackInOrder) {
    EXPECT_FALSE(WidgetPlacements::hasPlacedWidgets());
    const QList<PlacedWidget> widgets{
        {"FidelityPositionsWidget", "large", QPoint(10, 20), "HDMI-1"},
        {"PublicPositionsWidget", "medium", QPoint(-5, 700), ""},
    };
    WidgetPlacements::save(widgets);
    // The file sits below the fixture's folder, so each test gets its own copy.
    EXPECT_EQ(WidgetPlacements::settingsPath(), dir_.path() + "/zelmor/HoldaraWidgets.conf");
    EXPECT_EQ(WidgetPlacements::load(), widgets);
    EXPECT_TRUE(WidgetPlacements::hasPlacedWidgets());
    // 0x0077 covers the group and other bits of QFile::Permissions. None may be set, so only the
    // owner can read or write the placements.
    EXPECT_EQ((QFile::permissions(WidgetPlacements::settingsPath()) & 0x0077).toInt(), 0);

    // Saving replaces the whole list rather than appending, and saving an empty list leaves
    // nothing placed.
    WidgetPlacements::save({widgets[1]});
    EXPECT_EQ(WidgetPlacements::load(), QList<PlacedWidget>{widgets[1]});
    WidgetPlacements::save({});
    EXPECT_FALSE(WidgetPlacements::hasPlacedWidgets());
}

TEST_F(WidgetPlacementsTest, SkipsIncompleteEntriesAndReadsABoundedNumber) {
    QSettings settings(WidgetPlacements::settingsPath(), QSettings::IniFormat);
    // Rows are written straight through QSettings in the array layout load reads. Row 0 lacks a
    // kind, row 1 has a 200-character kind, row 2 lacks a family, and y is never written.
    settings.beginWriteArray(QStringLiteral("widgets"), 40);
    for (int i = 0; i < 40; ++i) {
        settings.setArrayIndex(i);
        const QString kind = i == 0   ? QString()
                             : i == 1 ? QString(200, u'K')
                                      : QStringLiteral("PublicPositionsWidget");
        settings.setValue(QStringLiteral("kind"), kind);
        settings.setValue(QStringLiteral("family"), i == 2 ? QString() : QStringLiteral("large"));
        settings.setValue(QStringLiteral("x"), i);
    }
    settings.endArray();
    settings.sync();
    // Only the first maxWidgets entries are read; three of them are incomplete.
    const QList<PlacedWidget> widgets = WidgetPlacements::load();
    // Rows 0 to 2 are skipped and reading stops after row 15, so rows 3 to 15 come back. A missing
    // y reads as 0.
    ASSERT_EQ(widgets.size(), WidgetPlacements::maxWidgets - 3);
    EXPECT_EQ(widgets.front().position, QPoint(3, 0));
    EXPECT_EQ(widgets.back().position, QPoint(15, 0));
}

TEST_F(WidgetPlacementsTest, AHugeStoredCountWithoutEntriesReadsAsNothing) {
    QDir().mkpath(dir_.path() + "/zelmor");
    QFile file(WidgetPlacements::settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The array size claims two billion rows but none follow, so load returns nothing rather than
    // one entry per claimed row.
    file.write("[widgets]\nsize=2000000000\n");
    file.close();
    EXPECT_TRUE(WidgetPlacements::load().isEmpty());
}

TEST_F(WidgetPlacementsTest, HostIsFoundThroughTheEnvironmentFirst) {
    {
        test::ScopedEnv chosen("HOLDARA_WIDGETS", "/opt/x/holdara-widgets");
        EXPECT_EQ(WidgetHostLaunch::executable(), QStringLiteral("/opt/x/holdara-widgets"));
    }
    // An empty value counts as unset, so the lookup falls back to a default path ending in the
    // host's file name.
    test::ScopedEnv unset("HOLDARA_WIDGETS", "");
    EXPECT_TRUE(WidgetHostLaunch::executable().endsWith(QStringLiteral("/holdara-widgets")));
    // Nothing placed: nothing started.
    EXPECT_FALSE(WidgetHostLaunch::startIfPlaced());
}

}  // namespace
}  // namespace holdara
