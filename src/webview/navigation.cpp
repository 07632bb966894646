/*
 * Answers load requests for the one web view, with at most one awaited navigation recorded in
 * pending_. load starts the request and, when waiting, records its id and arms a timer. Then
 * load-changed, load-failed or the timer answers that record, each clearing it before replying so
 * no second answer follows. A newer awaited load first answers the older one as cancelled.
 */
#include "navigation.h"

#include <cstring>

#include "protocol_io.h"
#include "web/helper_protocol.h"

namespace holdara::webview {

Navigation::Navigation(WebKitWebView* view) : view_(view) {
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
}

Navigation::~Navigation() {
    // Disconnecting first stops the view's signals from reaching a destroyed object; endPending
    // then removes the timer, which also holds this as its data.
    g_signal_handlers_disconnect_by_data(view_, this);
    endPending();
}

void Navigation::endPending() {
    if (pending_ && pending_->timer) g_source_remove(pending_->timer);
    pending_.reset();
}

void Navigation::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* navigation = static_cast<Navigation*>(self);
    auto& pending = navigation->pending_;
    if (!pending) return;
    if (event == WEBKIT_LOAD_STARTED) {
        pending->started = true;
    } else if (event == WEBKIT_LOAD_FINISHED && pending->started) {
        // The id is copied first because endPending destroys the record it lives in.
        const gint64 id = pending->id;
        navigation->endPending();
        replyOk(id);
    }
}

gboolean Navigation::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                  gpointer self) {
    auto* navigation = static_cast<Navigation*>(self);
    if (navigation->pending_ && navigation->pending_->started) {
        const gint64 id = navigation->pending_->id;
        navigation->endPending();
        replyGError(id, error);
    }
    // FALSE lets WebKit's other handlers and its default error handling run as well.
    return FALSE;
}

gboolean Navigation::onTimeout(gpointer self) {
    auto* navigation = static_cast<Navigation*>(self);
    if (!navigation->pending_) return G_SOURCE_REMOVE;
    const gint64 id = navigation->pending_->id;
    // This source is ending by returning G_SOURCE_REMOVE, so it is only cleared here rather than
    // removed through endPending.
    navigation->pending_->timer = 0;
    navigation->pending_.reset();
    // Pending is already cleared, so any failure this stop reports finds nothing left to answer.
    webkit_web_view_stop_loading(navigation->view_);
    // Told as the web engine tells a failed request.
    replyError(id, g_quark_to_string(WEBKIT_NETWORK_ERROR), WEBKIT_NETWORK_ERROR_FAILED,
               "The request timed out.");
    return G_SOURCE_REMOVE;
}

void Navigation::load(gint64 id, JsonObject* request) {
    using namespace protocol;
    const char* url = json_object_get_string_member_with_default(request, field::url, "");
    // Missing members take defaults: an empty URL, 45000 ms (45 s) until the timeout reply,
    // waiting on, and the protocol's default cache policy.
    const gint64 timeout =
        json_object_get_int_member_with_default(request, field::timeoutMs, 45000);
    const bool wait = json_object_get_boolean_member_with_default(request, field::wait, TRUE);
    const char* policy = json_object_get_string_member_with_default(request, field::cachePolicy,
                                                                    cachePolicy::protocolDefault);

    g_autoptr(WebKitURIRequest) uriRequest = webkit_uri_request_new(url);
    // Only the reload-ignoring-cache policy changes the request; it asks servers and caches for a
    // fresh copy through both the HTTP/1.1 header and the older HTTP/1.0 one.
    if (std::strcmp(policy, cachePolicy::reloadIgnoringCache) == 0) {
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    if (wait) {
        if (pending_) {
            const gint64 older = pending_->id;
            endPending();
            replyError(older, domain::navigation, navigationError::cancelled,
                       navigationError::cancelledMessage);
        }
        pending_ = Pending{id, false, 0};
        pending_->timer = g_timeout_add(guint(timeout), onTimeout, this);
    } else if (pending_) {
        // An awaited navigation now ends with this one, as it would with any other.
        pending_->started = false;
    }
    webkit_web_view_load_request(view_, uriRequest);
    if (!wait) replyOk(id);
}

}  // namespace holdara::webview
