#pragma once

#include <json-glib/json-glib.h>
#include <webkit/webkit.h>

#include <optional>

namespace holdara::webview {

// Loads pages into the view. An awaited load is answered when its navigation
// ends (or fails, or times out); one awaited load at a time: a newer one
// cancels the older.
class Navigation {
public:
    explicit Navigation(WebKitWebView* view);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void load(gint64 id, JsonObject* request);

private:
    struct Pending {
        gint64 id = 0;
        bool started = false;  // events before our navigation started belong to an older one
        guint timer = 0;
    };

    void endPending();
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                 gpointer self);
    static gboolean onTimeout(gpointer self);

    WebKitWebView* view_;
    std::optional<Pending> pending_;
};

}  // namespace holdara::webview
