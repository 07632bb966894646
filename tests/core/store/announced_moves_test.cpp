/*
 * Tests that AnnouncedMoves keeps a day, with its subjects mapped to move sizes, in three settings
 * keys, and that load gives the empty value unless all three read back whole.
 */
#include "store/announced_moves.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QSettings>
#include <QTemporaryDir>

#include "store/shared_folder.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class AnnouncedMovesTest : public ::testing::Test {
protected:
    // Writes the three keys directly, so a test can plant any day, subject list and size list,
    // whether or not they match.
    void store(const QString& day, const QVariant& subjects, const QVariant& sizes) {
        const auto settings = openAppSettings();
        settings->setValue(QStringLiteral("alertsAnnouncedDay"), day);
        settings->setValue(QStringLiteral("alertsAnnouncedSubjects"), subjects);
        settings->setValue(QStringLiteral("alertsAnnouncedSizes"), sizes);
        settings->sync();
    }

    test::TempConfigHome config;
};

TEST_F(AnnouncedMovesTest, WhatIsSavedIsLoadedBack) {
    // With nothing stored, load gives the empty value.
    EXPECT_EQ(AnnouncedMoves::load(), AnnouncedMoves{});
    const AnnouncedMoves saved{QDate(2026, 12, 17),
                               {{QStringLiteral("public"), 3.1},
                                {QStringLiteral("public/NVDA"), 6.4},
                                {QStringLiteral("fidelity/BRK.B"), 2}}};
    saved.save();
    EXPECT_EQ(AnnouncedMoves::load(), saved);
    // Saving a day with no subjects replaces the earlier save completely.
    const AnnouncedMoves none{QDate(2026, 12, 18), {}};
    none.save();
    EXPECT_EQ(AnnouncedMoves::load(), none);
}

TEST_F(AnnouncedMovesTest, AnythingUnreadableIsNothingAnnounced) {
    const QStringList two{QStringLiteral("public"), QStringLiteral("public/NVDA")};
    // Any one bad part empties the whole load, with no subject kept. The bad parts are a missing
    // or non-date day; fewer sizes than subjects; a size that is text, infinite or negative; or
    // one subject more than maximumSubjects.
    const struct {
        const char* name;
        QString day;
        QVariant subjects;
        QVariant sizes;
    } cases[] = {
        {"no day", QString(), two, QVariantList{1.0, 2.0}},
        {"not a day", QStringLiteral("yesterday"), two, QVariantList{1.0, 2.0}},
        {"fewer sizes", QStringLiteral("2026-12-17"), two, QVariantList{1.0}},
        {"not a number", QStringLiteral("2026-12-17"), two, QVariantList{1.0, QStringLiteral("x")}},
        {"not finite", QStringLiteral("2026-12-17"), two, QVariantList{1.0, QStringLiteral("inf")}},
        {"negative", QStringLiteral("2026-12-17"), two, QVariantList{1.0, -2.0}},
        {"too many", QStringLiteral("2026-12-17"),
         QStringList(AnnouncedMoves::maximumSubjects + 1, QStringLiteral("s")),
         QVariantList(AnnouncedMoves::maximumSubjects + 1, 1.0)},
    };
    for (const auto& c : cases) {
        store(c.day, c.subjects, c.sizes);
        EXPECT_EQ(AnnouncedMoves::load(), AnnouncedMoves{}) << c.name;
    }
}

}  // namespace
}  // namespace holdara
