// holdara-webview: owns the one web view of the Fidelity session, its hidden
// host window and the sign-in window. It reads one JSON request per line on
// standard input and writes one JSON reply or event per line on standard
// output; it exits when its standard input closes.
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "base/app_id.h"
#include "gsk_renderer.h"
#include "helper.h"
#include "protocol_io.h"

int main() {
    using namespace holdara::webview;
    // The off-screen host window needs X11 (also through XWayland); on a pure
    // Wayland session the host window stays unmapped and pages see themselves hidden.
    gdk_set_allowed_backends("x11,*");
    // What screen readers call this process (GTK names its accessible
    // application after the program name).
    g_set_prgname("Holdara web session");
    if (!gtk_init_check()) {
        std::fprintf(stderr, "holdara-webview: no display available\n");
        return 1;
    }
    chooseGskRenderer();
    // The sign-in window is Holdara's: the shell matches its class to the
    // launcher entry ("StartupWMClass") and shows the application's icon.
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_program_class(display, "Holdara");
    gtk_window_set_default_icon_name(holdara::appId);
    g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
    int status = 0;
    // A distinct status: the app sees an ended helper either way, and a
    // person reading its log sees why.
    Helper helper([&loop, &status] {
        status = 3;
        g_main_loop_quit(loop);
    });
    RequestReader reader([&helper](const char* line) { helper.handleRequest(line); },
                         [&loop] { g_main_loop_quit(loop); });
    reader.start();
    g_main_loop_run(loop);
    return status;
}
