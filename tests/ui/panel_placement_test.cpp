#include "ui/panel_placement.h"

#include <gtest/gtest.h>

namespace holdara::ui {
namespace {

TEST(PanelPlacementTest, RestoredGeometry) {
    const QRect left(0, 30, 1920, 1050);  // primary, under a top bar
    const QRect right(1920, 0, 1280, 1024);
    const struct {
        const char* name;
        QString id;
        std::optional<QRect> saved;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {"fidelity default", "fidelity-desktop", std::nullopt, {left}, {0, 30, 360, 460}},
        {"public default", "public-desktop", std::nullopt, {left}, {1560, 30, 360, 460}},
        {"kept on its screen",
         "public-desktop",
         QRect(2000, 100, 400, 500),
         {left, right},
         {2000, 100, 400, 500}},
        {"screen gone: primary, size kept",
         "public-desktop",
         QRect(2000, 100, 400, 500),
         {left},
         {1520, 30, 400, 500}},
        {"screen gone, fidelity",
         "fidelity-desktop",
         QRect(-900, 10, 300, 300),
         {left},
         {0, 30, 300, 300}},
        {"never below the minimum",
         "fidelity-desktop",
         QRect(50, 60, 100, 100),
         {left},
         {50, 60, 280, 220}},
        {"invalid saved", "fidelity-desktop", QRect(), {left}, {0, 30, 360, 460}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restoredPanelGeometry(c.id, c.saved, c.screens, left), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace holdara::ui
