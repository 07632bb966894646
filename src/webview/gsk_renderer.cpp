/*
 * Picks GTK's renderer before the first window. On an X display where OpenGL would run in
 * software, it sets GSK_RENDERER to cairo. That is judged from LIBGL_ALWAYS_SOFTWARE, a render
 * node under /dev/dri, and the server's DRI3 or DRI2 extension.
 */
#include "gsk_renderer.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include "base/gl_hints.h"

namespace holdara::webview {

namespace {

bool hasRenderNode() {
    g_autoptr(GDir) dir = g_dir_open("/dev/dri", 0, nullptr);
    if (!dir) return false;
    while (const char* name = g_dir_read_name(dir)) {
        if (g_str_has_prefix(name, "renderD")) return true;
    }
    return false;
}

bool serverHasExtension(Display* display, const char* name) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error);
}

}  // namespace

void chooseGskRenderer() {
    const char* chosen = g_getenv("GSK_RENDERER");
    // A non-empty GSK_RENDERER is left as it is.
    if (chosen && *chosen) return;
    // Only an X display is asked about; elsewhere GTK's own choice stands.
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) return;
    Display* x = gdk_x11_display_get_xdisplay(display);
    const char* forced = g_getenv("LIBGL_ALWAYS_SOFTWARE");
    // LIBGL_ALWAYS_SOFTWARE counts only as a nonzero number: "1" or "0x1" force software, while
    // "true" parses as 0.
    const GlHints hints{forced && g_ascii_strtoll(forced, nullptr, 0) != 0, hasRenderNode(),
                        serverHasExtension(x, "DRI3") || serverHasExtension(x, "DRI2")};
    if (glIsSoftware(hints)) g_setenv("GSK_RENDERER", "cairo", TRUE);
}

}  // namespace holdara::webview
