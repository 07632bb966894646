#include "web_session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "protocol_io.h"
#include "web/helper_protocol.h"

namespace holdara::webview {

namespace {

// A script's value as the "value" member of a reply: its JSON text, null when undefined.
std::string valueMember(JSCValue* value) {
    std::string json = "null";
    if (!jsc_value_is_undefined(value)) {
        g_autofree char* text = jsc_value_to_json(value, 0);
        if (text) json = text;
    }
    return std::string("\"") + protocol::field::value + "\":" + json;
}

void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        replyGError(id, error);
        return;
    }
    replyOk(id, valueMember(value));
}

// An asynchronous script being waited for. The request is answered once: by
// the script's end or by the timeout, whichever comes first; the record lives
// until WebKit reports the end, which a script that never settles never does.
struct AsyncCall {
    gint64 id;
    guint timeout = 0;  // the pending timeout's source; 0 once it fired
};

gboolean onAsyncTimeout(gpointer data) {
    auto* call = static_cast<AsyncCall*>(data);
    call->timeout = 0;
    replyError(call->id, protocol::domain::helper, protocol::helperError::scriptTimedOut,
               "The script did not finish in time.");
    return G_SOURCE_REMOVE;
}

void onAsyncEnded(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<AsyncCall*>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value = webkit_web_view_call_async_javascript_function_finish(
        WEBKIT_WEB_VIEW(source), result, &error);
    if (call->timeout) {
        g_source_remove(call->timeout);
        if (value) {
            replyOk(call->id, valueMember(value));
        } else {
            replyGError(call->id, error);
        }
    }
    delete call;
}

void onDataCleared(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    g_autoptr(GError) error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                  &error)) {
        replyGError(id, error);
        return;
    }
    replyOk(id);
}

}  // namespace

bool isDataStoreIdentifier(const char* text) {
    if (!text || std::strlen(text) != 36) return false;
    for (int i = 0; i < 36; ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !g_ascii_isxdigit(c)) return false;
    }
    return true;
}

WebSession::WebSession(const char* identifier, const char* userAgent, const char* userScript,
                       std::function<void()> onWebProcessEnded)
    : onWebProcessEnded_(std::move(onWebProcessEnded)) {
    g_autofree gchar* dataDirectory =
        g_build_filename(g_get_user_data_dir(), "holdara", "web", identifier, nullptr);
    g_autofree gchar* cacheDirectory =
        g_build_filename(g_get_user_cache_dir(), "holdara", "web", identifier, nullptr);
    g_mkdir_with_parents(dataDirectory, 0700);
    g_mkdir_with_parents(cacheDirectory, 0700);
    network_ = webkit_network_session_new(dataDirectory, cacheDirectory);
    g_autofree gchar* cookieFile = g_build_filename(dataDirectory, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(cookieManager(), cookieFile,
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    g_autoptr(WebKitSettings) settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_user_agent(settings, userAgent);
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    if (*userScript) {
        g_autoptr(WebKitUserScript) script =
            webkit_user_script_new(userScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
    }

    view_ =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", network_, "settings",
                                     settings, "user-content-manager", content, nullptr));
    g_object_ref_sink(view_);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(webProcessTerminated), this);
    // The web process starts with the view's first script or page, and takes
    // longer to start than the windows and cookies that come first: an empty
    // script starts it now, alongside them, on the blank page any load replaces.
    webkit_web_view_evaluate_javascript(view_, "undefined", -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

void WebSession::webProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
    // Scripts sent to the ended process answer with odd errors or never; a
    // helper started anew is the one state known to be sound.
    std::fprintf(stderr, "holdara-webview: the web process ended (reason %d); ending the helper\n",
                 int(reason));
    auto* session = static_cast<WebSession*>(self);
    if (session->onWebProcessEnded_) session->onWebProcessEnded_();
}

WebSession::~WebSession() {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
    g_object_unref(network_);
}

WebKitCookieManager* WebSession::cookieManager() const {
    return webkit_network_session_get_cookie_manager(network_);
}

void WebSession::replyUrl(gint64 id) {
    replyOk(id, stringMember(protocol::field::url, webkit_web_view_get_uri(view_)));
}

void WebSession::evaluate(gint64 id, const char* script) {
    webkit_web_view_evaluate_javascript(view_, script, -1, nullptr, nullptr, nullptr, onEvaluated,
                                        GSIZE_TO_POINTER(id));
}

void WebSession::evaluateAsync(gint64 id, const char* script, guint timeoutMs) {
    auto* call = new AsyncCall{id};
    call->timeout = g_timeout_add(timeoutMs, onAsyncTimeout, call);
    webkit_web_view_call_async_javascript_function(view_, script, -1, nullptr, nullptr, nullptr,
                                                   nullptr, onAsyncEnded, call);
}

void WebSession::clearWebsiteData(gint64 id) {
    webkit_website_data_manager_clear(webkit_network_session_get_website_data_manager(network_),
                                      WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, onDataCleared,
                                      GSIZE_TO_POINTER(id));
}

}  // namespace holdara::webview
