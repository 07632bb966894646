/*
 * Tests how AlertSettings loads and stores the alert switch and its broker and position thresholds
 * in the app settings, including hand-written values that it must read as the defaults.
 */
#include "store/alert_settings.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "store/shared_folder.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class AlertSettingsTest : public ::testing::Test {
protected:
    // Writes the settings file as a user or another program might have.
    void store(const char* key, const QVariant& value) {
        const auto settings = openAppSettings();
        settings->setValue(QLatin1String(key), value);
        // sync writes the file now, so the next load sees this value.
        settings->sync();
    }

    // Held by the fixture, so it stays in place for the whole of each test.
    test::TempConfigHome config;
};

TEST_F(AlertSettingsTest, NothingStoredIsOffAtTwoPercent) {
    EXPECT_EQ(AlertSettings::load(), AlertSettings{});
    EXPECT_FALSE(AlertSettings{}.enabled);
    EXPECT_EQ(AlertSettings{}.brokerPercent, 2);
    EXPECT_EQ(AlertSettings{}.positionPercent, 2);
}

TEST_F(AlertSettingsTest, StoredThresholdsOutsideTheRangeReadAsTheDefault) {
    // A threshold reads back only as a finite number, or as the text of one, from 0.5 to 20
    // inclusive. Zero, negatives, NaN, infinity, 1e9, 0.49, 20.01, words and the empty text all
    // read as the default 2.
    const struct {
        QVariant stored;
        double read;
    } cases[] = {
        {0.0, 2},
        {-3.0, 2},
        {std::nan(""), 2},
        {QStringLiteral("nan"), 2},
        {1e9, 2},
        {QStringLiteral("1e9"), 2},
        {std::numeric_limits<double>::infinity(), 2},
        {QStringLiteral("three"), 2},
        {QStringLiteral(""), 2},
        {0.49, 2},
        {20.01, 2},
        {0.5, 0.5},
        {20.0, 20},
        {3.5, 3.5},
        {QStringLiteral("7.25"), 7.25},
    };
    for (const auto& c : cases) {
        store("alertBrokerPercent", c.stored);
        store("alertPositionPercent", c.stored);
        const AlertSettings read = AlertSettings::load();
        EXPECT_EQ(read.brokerPercent, c.read) << c.stored.toString().toStdString();
        EXPECT_EQ(read.positionPercent, c.read) << c.stored.toString().toStdString();
    }
}

TEST_F(AlertSettingsTest, OnlyTrueTurnsAlertsOn) {
    // Only the boolean true or the text "true" turns alerts on; "yes" and the number 1 do not.
    const struct {
        QVariant stored;
        bool enabled;
    } cases[] = {
        {true, true},   {QStringLiteral("true"), true},
        {false, false}, {QStringLiteral("yes"), false},
        {1, false},
    };
    for (const auto& c : cases) {
        store("alertsEnabled", c.stored);
        EXPECT_EQ(AlertSettings::load().enabled, c.enabled) << c.stored.toString().toStdString();
    }
}

TEST_F(AlertSettingsTest, WhatIsSetIsReadBackUnderItsOwnKey) {
    AlertSettings::setEnabled(true);
    AlertSettings::setBrokerPercent(4.5);
    AlertSettings::setPositionPercent(0.5);
    // Each setter writes under its own key, so all three values load back as set.
    EXPECT_EQ(AlertSettings::load(), (AlertSettings{true, 4.5, 0.5}));
    const auto settings = openAppSettings();
    EXPECT_EQ(settings->value(QStringLiteral("alertBrokerPercent")).toDouble(), 4.5);
    // A value from outside the range is not kept.
    AlertSettings::setPositionPercent(50);
    // The load after the refused 50 gives the default 2, not the 0.5 set earlier.
    EXPECT_EQ(AlertSettings::load().positionPercent, 2);
}

}  // namespace
}  // namespace holdara
