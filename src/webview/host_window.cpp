#include "host_window.h"

#include <gdk/x11/gdkx.h>

#include <X11/Xlib.h>

namespace holdara::webview {

namespace {

constexpr int hostWidth = 900;
constexpr int hostHeight = 700;
constexpr int offScreen = -12000;

bool isX11() {
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

}  // namespace

HostWindow::HostWindow(WebKitWebView* view) : view_(view) {
    // The page lays itself out for the host's size from the start.
    gtk_widget_set_size_request(GTK_WIDGET(view_), hostWidth, hostHeight);
    create();
    gtk_widget_set_size_request(GTK_WIDGET(view_), -1, -1);
}

HostWindow::~HostWindow() {
    gtk_window_destroy(window_);
}

// The window manager is told to leave the window alone (override-redirect), so
// nothing moves it back into view.
void HostWindow::placeOffScreen() {
    if (!isX11() || !gtk_widget_get_realized(GTK_WIDGET(window_))) return;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
    Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(GTK_WIDGET(window_)));
    const Window window = gdk_x11_surface_get_xid(surface);
    XMoveWindow(display, window, offScreen, offScreen);
    XLowerWindow(display, window);
    XFlush(display);
}

void HostWindow::create() {
    // Presented as nothing, the window is not "showing" to a screen reader:
    // GTK lists every visible toplevel, and this one must stay mapped for the
    // page to see itself visible.
    window_ = GTK_WINDOW(g_object_new(GTK_TYPE_WINDOW, "accessible-role",
                                      GTK_ACCESSIBLE_ROLE_PRESENTATION, nullptr));
    gtk_window_set_decorated(window_, FALSE);
    gtk_window_set_default_size(window_, hostWidth, hostHeight);
    gtk_window_set_title(window_, "Holdara web session");
    gtk_widget_set_can_target(GTK_WIDGET(window_), FALSE);
    gtk_window_set_child(window_, GTK_WIDGET(view_));
    if (!isX11()) return;  // elsewhere the window stays unmapped (see README)
    gtk_widget_realize(GTK_WIDGET(window_));
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
    Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(GTK_WIDGET(window_)));
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, gdk_x11_surface_get_xid(surface), CWOverrideRedirect,
                            &attributes);
    placeOffScreen();
    gtk_widget_set_visible(GTK_WIDGET(window_), TRUE);
    placeOffScreen();
}

void HostWindow::attach() {
    if (gtk_widget_get_parent(GTK_WIDGET(view_)) != GTK_WIDGET(window_)) {
        detachView(view_);
        // A fresh host window, mapped with the view already inside: the web
        // view takes an off-screen window it joins later as hidden.
        gtk_window_destroy(window_);
        create();
    }
    placeOffScreen();
}

void detachView(WebKitWebView* view) {
    GtkWidget* widget = GTK_WIDGET(view);
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (!parent) return;
    if (GTK_IS_WINDOW(parent)) {
        gtk_window_set_child(GTK_WINDOW(parent), nullptr);
    } else if (GTK_IS_BOX(parent)) {
        gtk_box_remove(GTK_BOX(parent), widget);
    } else {
        gtk_widget_unparent(widget);
    }
}

}  // namespace holdara::webview
