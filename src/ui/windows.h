#pragma once

#include <functional>

class QQmlEngine;

namespace holdara::ui {

class WindowRegistry;

// The application's windows, in one place: "main" (the settings), the two
// desktop panels, and the web helper's sign-in window, which `openSignIn`
// shows or raises. Windows are made from the shell's QML module in `engine`.
void registerWindows(WindowRegistry& registry, QQmlEngine& engine,
                     std::function<void()> openSignIn);

}  // namespace holdara::ui
