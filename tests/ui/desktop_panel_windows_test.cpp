#include "ui/desktop_panel_windows.h"

#include <gtest/gtest.h>

#include "support/temp_env.h"

namespace holdara::ui {
namespace {

// Each panel's chart starts unfolded and stays as the user leaves it, apart
// from the other panel's.
TEST(DesktopPanelWindowsTest, EachPanelRemembersItsChartFolded) {
    const test::TempConfigHome config;
    EXPECT_TRUE(DesktopPanelWindows::chartExpanded(WindowId::PublicDesktop));
    EXPECT_TRUE(DesktopPanelWindows::chartExpanded(WindowId::FidelityDesktop));

    DesktopPanelWindows::saveChartExpanded(WindowId::PublicDesktop, false);
    EXPECT_FALSE(DesktopPanelWindows::chartExpanded(WindowId::PublicDesktop));
    EXPECT_TRUE(DesktopPanelWindows::chartExpanded(WindowId::FidelityDesktop));

    DesktopPanelWindows::saveChartExpanded(WindowId::PublicDesktop, true);
    EXPECT_TRUE(DesktopPanelWindows::chartExpanded(WindowId::PublicDesktop));
}

}  // namespace
}  // namespace holdara::ui
