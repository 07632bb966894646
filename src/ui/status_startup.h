#pragma once

#include <QString>
#include <functional>

namespace holdara::ui {

// What the drop-down does each time it is shown: start the application
// state (it starts once), then open the desktop panels the user wants,
// Public first.
struct StatusStartup {
    std::function<void()> start;
    std::function<bool()> showPublicPanel;
    std::function<bool()> showFidelityPanel;
    std::function<void(const QString& id)> open;

    void run() const;
};

}  // namespace holdara::ui
