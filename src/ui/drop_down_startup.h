#pragma once

#include <functional>

#include "ui/window_id.h"

namespace holdara::ui {

// What the drop-down does each time it is shown: start the application
// state (it starts once), then open the desktop panels the user wants,
// Public first, leaving the focus with the drop-down.
struct DropDownStartup {
    std::function<void()> start;
    std::function<bool()> showPublicPanel;
    std::function<bool()> showFidelityPanel;
    std::function<void(WindowId id)> open;

    void run() const;
};

}  // namespace holdara::ui
