#pragma once

namespace holdara::ui {

// What tells whether OpenGL here would be Mesa's software renderer.
struct GlHints {
    // LIBGL_ALWAYS_SOFTWARE is set.
    bool forcedSoftware = false;
    // A GPU's render node (/dev/dri/renderD*) is there.
    bool renderNode = false;
    // The X server offers direct rendering (DRI2 or DRI3); Xvfb does not.
    bool directRendering = false;
};

bool glIsSoftware(const GlHints& hints);

// Before the first Qt Quick window: where OpenGL would be a software renderer,
// Qt Quick draws with its own software renderer instead. Through Mesa's, the
// first frame of a window took hundreds of milliseconds; Qt Quick's draws the
// small windows here in a few. QT_QUICK_BACKEND, when set, decides instead.
void chooseQuickRenderer();

}  // namespace holdara::ui
