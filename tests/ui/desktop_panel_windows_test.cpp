#include "ui/desktop_panel_windows.h"

#include <gtest/gtest.h>

namespace holdara::ui {
namespace {

TEST(DesktopPanelWindowsTest, WhichWindowsCloseFor) {
    const struct {
        const char* closing;
        const char* identifier;
        const char* title;
        bool closes;
    } cases[] = {
        {"public-desktop", "public-desktop", "Public Positions", true},
        {"public-desktop", "public-desktop", "Renamed", true},  // identifier wins over title
        {"public-desktop", "", "Public Positions", true},       // identifier not set yet
        {"public-desktop", "fidelity-desktop", "Fidelity Positions", false},
        {"public-desktop", "", "Fidelity Positions", false},
        {"public-desktop", "fidelity-desktop", "Public Positions", false},
        {"fidelity-desktop", "", "Fidelity Positions", true},
        {"fidelity-desktop", "", "Holdara", false},
        {"main", "main", "Holdara", true},
        {"main", "", "Holdara", false},  // titles only stand in for the panels
    };
    for (const auto& c : cases) {
        EXPECT_EQ(closesPanelWindow(c.closing, c.identifier, c.title), c.closes)
            << c.closing << " " << c.identifier << " " << c.title;
    }
}

}  // namespace
}  // namespace holdara::ui
