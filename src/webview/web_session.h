#pragma once

#include <json-glib/json-glib.h>
#include <webkit/webkit.h>

#include <functional>

namespace holdara::webview {

// The one web view and the persistent network session it runs in: cookies,
// caches and site data under $XDG_DATA_HOME/holdara/web/<identifier> (caches
// under $XDG_CACHE_HOME).
class WebSession {
public:
    // `identifier` is a UUID (see isDataStoreIdentifier). `onWebProcessEnded`
    // runs when the view's web process ends: the view's page, its scripts
    // and whatever waits on them are gone.
    WebSession(const char* identifier, const char* userAgent, const char* userScript,
               std::function<void()> onWebProcessEnded);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    WebKitWebView* view() const { return view_; }
    WebKitCookieManager* cookieManager() const;

    void replyUrl(gint64 id);
    void evaluate(gint64 id, const char* script);
    // Runs the script as the body of an async function and answers with the
    // value its promise settles with, or with an error after `timeoutMs`.
    void evaluateAsync(gint64 id, const char* script, guint timeoutMs);
    void clearWebsiteData(gint64 id);

private:
    static void webProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer self);

    std::function<void()> onWebProcessEnded_;
    WebKitNetworkSession* network_;
    WebKitWebView* view_;
};

// A UUID, so that it is safe as a folder name.
bool isDataStoreIdentifier(const char* text);

}  // namespace holdara::webview
