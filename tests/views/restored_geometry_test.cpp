/*
 * Checks two window-placement helpers against table-driven cases. clampRestoredGeometry takes a
 * saved rectangle, the screens' available areas and a least size, and returns a placed rectangle
 * or nothing. fittedDefaultGeometry centres a wanted size in one area and leaves room for the
 * window frame. Each case carries a name, so a failure reports which case broke.
 */
#include "views/restored_geometry.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/qt_printers.h"

namespace holdara::views {
namespace {

TEST(RestoredGeometryTest, ClampsIntoTheScreenThatHoldsTheCentre) {
    const QRect left(0, 30, 1920, 1050);
    const QRect right(1920, 0, 1280, 1024);
    const QRect huge(0, 0, 20000, 20000);
    const struct {
        const char* name;
        QRect saved;
        QList<QRect> areas;
        std::optional<QRect> expected;
        // A row that omits least leaves it default-constructed, so only the grow case sets a least
        // size.
        QSize least;
    } cases[] = {
        {"inside: kept", {100, 100, 400, 300}, {left, right}, QRect(100, 100, 400, 300)},
        {"other screen: kept", {2000, 50, 400, 300}, {left, right}, QRect(2000, 50, 400, 300)},
        {"centre on screen, huge: the whole area",
         {-30000, -30000, 60640, 60512},
         {left},
         QRect(0, 30, 1920, 1050)},
        {"centre on screen, big: the whole area",
         {-10000, -10000, 20640, 20512},
         {left},
         QRect(0, 30, 1920, 1050)},
        {"partly off the right edge: moved in",
         {1700, 500, 400, 300},
         {left},
         QRect(1520, 500, 400, 300)},
        {"under a top bar: moved down", {10, 0, 400, 300}, {left}, QRect(10, 30, 400, 300)},
        {"huge screen: the maximum size", {0, 0, 19000, 19000}, {huge}, QRect(0, 0, 7680, 4320)},
        {"below the least: grown",
         {100, 100, 10, 10},
         {left},
         QRect(100, 100, 280, 220),
         {280, 220}},
        {"centre off every screen", {-900, 10, 300, 300}, {left}, std::nullopt},
        {"no screens", {0, 0, 100, 100}, {}, std::nullopt},
        {"empty", {}, {left}, std::nullopt},
        {"negative size", {100, 100, -50, -50}, {left}, std::nullopt},
        {"extreme corner", {INT_MIN, INT_MIN, 300, 300}, {left}, std::nullopt},
        {"extreme size",
         {-1000000000, -1000000000, 2000000000, 2000000000},
         {huge},
         QRect(0, 0, 7680, 4320)},
    };
    // Worked rows: in the right-edge row 1700+400 passes 1920, so x becomes 1920-400=1520. Both
    // big rows centre at (320,256) inside the left area, so each fills that area whole. The
    // off-screen row centres at x=-900+150=-750, left of every area, which gives nothing. The
    // extreme-size row centres at (0,0) in the huge area and is cut to 7680x4320.
    for (const auto& c : cases) {
        EXPECT_EQ(clampRestoredGeometry(c.saved, c.areas, c.least), c.expected) << c.name;
    }
}

// A window that opens at its default size stays whole, frame included, on a
// 1280x800 screen under a top bar.
TEST(FittedDefaultGeometryTest, TheWindowAndItsFrameFitTheArea) {
    const QRect area(0, 27, 1280, 773);
    const struct {
        const char* name;
        QSize wanted;
        QSize least;
        QRect expected;
    } cases[] = {
        {"settings", {640, 560}, {560, 480}, QRect(320, 149, 640, 560)},
        {"gallery, taller than the room", {760, 760}, {}, QRect(260, 67, 760, 725)},
        {"least wins over the room", {760, 900}, {400, 760}, QRect(260, 67, 760, 760)},
    };
    // In the settings row, 640 wide centres to x=320 on a 1280-wide area. The gallery's 760 height
    // is cut down to 725, and the third row keeps its least height of 760 even past that.
    for (const auto& c : cases) {
        const QRect fitted = fittedDefaultGeometry(c.wanted, area, c.least);
        EXPECT_EQ(fitted, c.expected) << c.name;
        // Containment is only checked when the least height fits in the area minus frameTop and
        // frameSide, since a window held to a taller least cannot fit; the third row skips the
        // check.
        if (c.least.height() <= area.height() - frameTop - frameSide) {
            // The frame adds frameTop above the window and frameSide on the left, the right and
            // the bottom.
            EXPECT_TRUE(area.contains(fitted.adjusted(-frameSide, -frameTop, frameSide, frameSide)))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace holdara::views
