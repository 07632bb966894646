#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace holdara::webview {

// The hidden window that holds the web view while no sign-in window shows it.
// It sits mapped far off every screen, so the page sees itself as visible
// while the user never sees it.
class HostWindow {
public:
    explicit HostWindow(WebKitWebView* view);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    GtkWindow* window() const { return window_; }
    // Takes the view back (from the sign-in window) and keeps it off screen.
    void attach();

private:
    void create();
    void placeOffScreen();

    WebKitWebView* view_;
    GtkWindow* window_ = nullptr;
};

// Takes the view out of whatever holds it.
void detachView(WebKitWebView* view);

}  // namespace holdara::webview
