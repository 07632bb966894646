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

}  // namespace
}  // namespace holdara::ui
