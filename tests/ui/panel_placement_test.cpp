/*
 * Checks two geometry helpers for the desktop panels. restoredPanelGeometry picks a window's
 * rectangle from its saved geometry, the screens present, the primary screen's area and a minimum
 * size. userPlacement separates a user's own move or resize from the widening applied to fit the
 * content.
 */
#include "ui/panel_placement.h"

#include <gtest/gtest.h>

namespace holdara::ui {
namespace {

TEST(PanelPlacementTest, RestoredGeometry) {
    const QRect left(0, 30, 1920, 1050);  // primary, under a top bar
    const QRect right(1920, 0, 1280, 1024);
    const struct {
        const char* name;
        WindowId id;
        std::optional<QRect> saved;
        QList<QRect> screens;
        QRect expected;
        QSize minimum;
    } cases[] = {
        {"fidelity default", WindowId::FidelityDesktop, std::nullopt, {left}, {0, 30, 360, 460}},
        {"public default", WindowId::PublicDesktop, std::nullopt, {left}, {1560, 30, 360, 460}},
        {"kept on its screen",
         WindowId::PublicDesktop,
         QRect(2000, 100, 400, 500),
         {left, right},
         {2000, 100, 400, 500}},
        {"screen gone: primary, size kept",
         WindowId::PublicDesktop,
         QRect(2000, 100, 400, 500),
         {left},
         {1520, 30, 400, 500}},
        {"screen gone, fidelity",
         WindowId::FidelityDesktop,
         QRect(-900, 10, 300, 300),
         {left},
         {0, 30, 300, 300}},
        {"never below the minimum",
         WindowId::FidelityDesktop,
         QRect(50, 60, 100, 100),
         {left},
         {50, 60, 280, 220}},
        {"huge, centre on screen: the whole area",
         WindowId::PublicDesktop,
         QRect(-30000, -30000, 60640, 60512),
         {left},
         left},
        {"huge, screen gone: primary's size",
         WindowId::PublicDesktop,
         QRect(50000, 0, 60000, 60000),
         {left},
         left},
        {"invalid saved", WindowId::FidelityDesktop, QRect(), {left}, {0, 30, 360, 460}},
        {"wide content, new panel",
         WindowId::PublicDesktop,
         std::nullopt,
         {left},
         {1539, 30, 381, 460},
         {381, 0}},
        {"wide content, kept place",
         WindowId::PublicDesktop,
         QRect(900, 40, 360, 300),
         {left},
         {900, 40, 381, 300},
         {381, 0}},
    };
    // The defaults are 360 x 460 at the top of the primary area: left for Fidelity, and right for
    // Public at x = 1920 - 360 = 1560. A saved rectangle that lies off every screen keeps its size
    // on the primary and is pushed inside, for example x = 1920 - 400 = 1520. Anything smaller
    // than 280 x 220 grows to that size, anything larger than the area shrinks to it, and a
    // content minimum of 381 widens the rectangle, shifting it left where needed.
    for (const auto& c : cases) {
        EXPECT_EQ(restoredPanelGeometry(c.id, c.saved, c.screens, left, c.minimum), c.expected)
            << c.name;
    }
}

TEST(PanelPlacementTest, UserPlacementIgnoresWhatTheContentForces) {
    const QRect placed(1560, 30, 360, 460);
    const QRect grown(1539, 30, 381, 460);  // the text needs 381 px: moved left to stay on screen
    const struct {
        const char* name;
        QRect applied;
        QRect now;
        int contentWidth;
        QRect expected;
    } cases[] = {
        {"what Holdara applied", grown, grown, 381, placed},
        {"the window manager widening it in place first", grown, {1560, 30, 381, 460}, 381, placed},
        {"moved while held wider", grown, {900, 200, 381, 460}, 381, {900, 200, 360, 460}},
        {"dragged wider than its text needs",
         grown,
         {1500, 30, 420, 460},
         381,
         {1500, 30, 420, 460}},
        {"made taller", grown, {1539, 30, 381, 600}, 381, {1539, 30, 360, 600}},
        {"moved at its own width", placed, {700, 90, 360, 460}, 300, {700, 90, 360, 460}},
        {"narrowed by the user", placed, {1600, 30, 320, 460}, 300, {1600, 30, 320, 460}},
    };
    for (const auto& c : cases) {
        // When the current geometry is exactly what was applied, only widened in place, or moved
        // or heightened at the forced width, the result keeps the width of 360 from before the
        // content forced it. A width wider than the content needs, or narrowed by the user, is
        // kept as is.
        EXPECT_EQ(userPlacement(placed, c.applied, c.now, c.contentWidth), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace holdara::ui
