#include "ui/drop_down_placement.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

struct PlacementCase {
    const char* name;
    std::optional<QRect> icon;
    QPoint pointer;
    QRect available;
    QPoint expected;
};

const QSize popup(380, 300);
// A 1920 x 1080 screen with a 32-pixel panel at the top.
const QRect topPanel(0, 32, 1920, 1048);
// The same screen with the panel at the bottom.
const QRect bottomPanel(0, 0, 1920, 1048);
// A second screen to the right of the first.
const QRect rightScreen(1920, 0, 1280, 1024);

class DropDownPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DropDownPlacementTest, PlacesInsideTheAvailableArea) {
    const PlacementCase& c = GetParam();
    const QPoint at = DropDownPlacement::place(popup, c.icon, c.pointer, c.available);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.available.contains(QRect(at, popup))) << at.x() << "," << at.y();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownPlacementTest,
    ::testing::Values(
        // Centred under an icon in the middle of a top panel, 4 below it.
        PlacementCase{"iconMiddleTop", QRect(900, 4, 24, 24), {}, topPanel, {721, 32}},
        // An icon at the right edge: pushed left to end at the screen edge.
        PlacementCase{"iconRightEdge", QRect(1890, 4, 24, 24), {}, topPanel, {1540, 32}},
        // An icon at the left edge: starts at the screen edge.
        PlacementCase{"iconLeftEdge", QRect(2, 4, 24, 24), {}, topPanel, {0, 32}},
        // A bottom panel: above the icon, 4 pixels off it.
        PlacementCase{"iconBottomPanel", QRect(1800, 1052, 24, 24), {}, bottomPanel, {1540, 748}},
        // On the second screen, near its right edge.
        PlacementCase{"iconSecondScreen", QRect(3180, 2, 20, 20), {}, rightScreen, {2820, 26}},
        // No icon geometry: under the pointer.
        PlacementCase{"pointerTop", std::nullopt, QPoint(600, 10), topPanel, {410, 32}},
        // The pointer near the bottom right corner: above it, inside the screen.
        PlacementCase{
            "pointerBottomRight", std::nullopt, QPoint(1915, 1040), bottomPanel, {1540, 736}},
        // An empty icon rectangle counts as unknown.
        PlacementCase{"emptyIcon", QRect(), QPoint(1000, 500), topPanel, {810, 505}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropDownPlacement, TooTallForTheScreenStartsAtItsTop) {
    const QRect small(0, 0, 800, 200);
    EXPECT_EQ(DropDownPlacement::place(popup, QRect(400, 180, 20, 20), {}, small), QPoint(219, 0));
}

// Without the icon's place (trays over StatusNotifierItem do not tell), the
// drop-down goes to the right end of the panel the desktop keeps free.
TEST(DropDownPlacement, TheTrayCornerIsAtTheEndOfThePanel) {
    const QRect screen(0, 0, 1280, 800);
    const struct {
        const char* name;
        QRect available;
        QRect corner;
    } cases[] = {
        {"top bar", QRect(0, 27, 1280, 773), QRect(1255, 0, 24, 27)},
        {"bottom panel", QRect(0, 0, 1280, 760), QRect(1255, 760, 24, 40)},
        {"panels top and bottom", QRect(0, 30, 1280, 740), QRect(1255, 0, 24, 30)},
        {"no panel", screen, QRect(1255, 0, 24, 24)},
    };
    for (const auto& c : cases) {
        const QRect corner = DropDownPlacement::trayCorner(screen, c.available);
        EXPECT_EQ(corner, c.corner) << c.name;
        // The drop-down hangs from it inside the free area.
        const QPoint at = DropDownPlacement::place(popup, corner, {}, c.available);
        EXPECT_TRUE(c.available.contains(QRect(at, popup))) << c.name;
        EXPECT_GT(at.x(), screen.center().x()) << c.name;
    }
}

}  // namespace
}  // namespace holdara::ui
