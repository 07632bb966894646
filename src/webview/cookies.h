#pragma once

#include <json-glib/json-glib.h>
#include <webkit/webkit.h>

namespace holdara::webview {

// Answers with every cookie of the store: the fields every cookie has and its
// property dictionary.
void replyCookies(gint64 id, WebKitCookieManager* manager);
// Adds the cookie the request's property dictionary describes.
void setCookie(gint64 id, JsonObject* request, WebKitCookieManager* manager);

}  // namespace holdara::webview
