#pragma once

namespace holdara {

// What tells whether OpenGL here would be Mesa's software renderer.
struct GlHints {
    // LIBGL_ALWAYS_SOFTWARE is set.
    bool forcedSoftware = false;
    // A GPU's render node (/dev/dri/renderD*) is there.
    bool renderNode = false;
    // The X server offers direct rendering (DRI2 or DRI3); Xvfb does not.
    bool directRendering = false;
};

// Through Mesa's software renderer a window's first frame takes hundreds of
// milliseconds; the toolkits' own software renderers draw the small windows
// here in a few.
constexpr bool glIsSoftware(const GlHints& hints) {
    return hints.forcedSoftware || !hints.renderNode || !hints.directRendering;
}

}  // namespace holdara
