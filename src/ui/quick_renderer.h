#pragma once

namespace holdara::ui {

// Before the first Qt Quick window: where OpenGL would be a software renderer,
// Qt Quick draws with its own software renderer instead. Through Mesa's, the
// first frame of a window took hundreds of milliseconds; Qt Quick's draws the
// small windows here in a few. QT_QUICK_BACKEND, when set, decides instead.
void chooseQuickRenderer();

}  // namespace holdara::ui
