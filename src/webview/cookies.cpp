/*
 * Serves the helper protocol's cookie requests against a WebKit cookie manager. Listing and adding
 * both run asynchronously: the request id travels to the completion callback as the user-data
 * pointer, and that callback sends the reply, an error or a success. Each listed cookie becomes a
 * JSON object of plain fields plus a property dictionary whose expiry format setCookie reads back.
 */
#include "cookies.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "protocol_io.h"
#include "web/helper_protocol.h"

namespace holdara::webview {

namespace {

namespace field = protocol::field;
namespace property = protocol::cookieProperty;

// Name, value, domain and path appear twice, as plain fields and inside the property dictionary; a
// null string from libsoup is written as empty.
std::string cookieJson(SoupCookie* cookie) {
    g_autoptr(JsonBuilder) builder = json_builder_new();
    auto member = [&builder](const char* name, const char* value) {
        json_builder_set_member_name(builder, name);
        json_builder_add_string_value(builder, value ? value : "");
    };
    const bool secure = soup_cookie_get_secure(cookie);
    json_builder_begin_object(builder);
    member(field::name, soup_cookie_get_name(cookie));
    member(field::value, soup_cookie_get_value(cookie));
    member(field::domain, soup_cookie_get_domain(cookie));
    member(field::path, soup_cookie_get_path(cookie));
    json_builder_set_member_name(builder, field::secure);
    json_builder_add_boolean_value(builder, secure);
    json_builder_set_member_name(builder, field::properties);
    json_builder_begin_object(builder);
    member(property::name, soup_cookie_get_name(cookie));
    member(property::value, soup_cookie_get_value(cookie));
    member(property::domain, soup_cookie_get_domain(cookie));
    member(property::path, soup_cookie_get_path(cookie));
    member(property::secure, secure ? property::yes : property::no);
    // The http-only flag is written only when it is set, while secure is always written, as yes or
    // no.
    if (soup_cookie_get_http_only(cookie)) member(property::httpOnly, property::yes);
    if (GDateTime* expires = soup_cookie_get_expires(cookie)) {
        g_autoptr(GDateTime) utc = g_date_time_to_utc(expires);
        // Written in UTC with a fixed +0000 suffix; setCookie reads the six numbers back and
        // ignores the suffix, so an expiry survives a round trip.
        g_autofree gchar* text = g_date_time_format(utc, "%Y-%m-%d %H:%M:%S +0000");
        member(property::expires, text);
    } else {
        // A cookie without an expiry is listed as discard instead.
        member(property::discard, property::yes);
    }
    switch (soup_cookie_get_same_site_policy(cookie)) {
        case SOUP_SAME_SITE_POLICY_LAX:
            member(property::sameSite, "lax");
            break;
        case SOUP_SAME_SITE_POLICY_STRICT:
            member(property::sameSite, "strict");
            break;
        // Any other policy adds no sameSite entry.
        default:
            break;
    }
    member(property::version, "0");
    json_builder_end_object(builder);
    json_builder_end_object(builder);
    return generate(builder);
}

void onCookies(GObject* source, GAsyncResult* result, gpointer data) {
    // The id comes back from the pointer that replyCookies packed it into.
    const gint64 id = GPOINTER_TO_SIZE(data);
    g_autoptr(GError) error = nullptr;
    // g_autolist frees the list and each cookie when the callback returns.
    g_autolist(SoupCookie) cookies =
        webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    if (error) {
        replyGError(id, error);
        return;
    }
    std::string list;
    for (GList* item = cookies; item; item = item->next) {
        if (!list.empty()) list += ",";
        list += cookieJson(static_cast<SoupCookie*>(item->data));
    }
    // The cookies go out as one array member, in the order the manager returned them, and empty
    // when the store has none.
    replyOk(id, std::string("\"") + field::cookies + "\":[" + list + "]");
}

// Accepts property::yes or "yes" in any case, or exactly "1"; null and anything else count as
// false.
bool isTrue(const char* value) {
    return value && (g_ascii_strcasecmp(value, property::yes) == 0 ||
                     g_ascii_strcasecmp(value, "yes") == 0 || std::strcmp(value, "1") == 0);
}

void onCookieAdded(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    g_autoptr(GError) error = nullptr;
    if (!webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error)) {
        replyError(id, protocol::domain::cookie, protocol::cookieError::notAccepted,
                   error ? error->message : "The cookie was not accepted.");
        return;
    }
    replyOk(id);
}

}  // namespace

void replyCookies(gint64 id, WebKitCookieManager* manager) {
    webkit_cookie_manager_get_all_cookies(manager, nullptr, onCookies, GSIZE_TO_POINTER(id));
}

void setCookie(gint64 id, JsonObject* request, WebKitCookieManager* manager) {
    JsonObject* properties = json_object_has_member(request, field::properties)
                                 ? json_object_get_object_member(request, field::properties)
                                 : nullptr;
    // Only string members count: a missing dictionary, a missing member or a value of another JSON
    // type all read as null.
    auto get = [properties](const char* name) -> const char* {
        if (!properties || !json_object_has_member(properties, name)) return nullptr;
        JsonNode* node = json_object_get_member(properties, name);
        return JSON_NODE_HOLDS_VALUE(node) && json_node_get_value_type(node) == G_TYPE_STRING
                   ? json_node_get_string(node)
                   : nullptr;
    };
    const char* name = get(property::name);
    const char* value = get(property::value);
    const char* domain = get(property::domain);
    const char* path = get(property::path);
    // The same properties a cookie needs anywhere: a name, a value, a domain and a path.
    if (!name || !*name || !value || !domain || !*domain || !path) {
        replyError(id, protocol::domain::cookie, protocol::cookieError::notACookie,
                   "The properties do not make a cookie.");
        return;
    }
    // A max age of -1 makes a session cookie; an expiry parsed below replaces that.
    g_autoptr(SoupCookie) cookie = soup_cookie_new(name, value, domain, path, -1);
    soup_cookie_set_secure(cookie, isTrue(get(property::secure)));
    soup_cookie_set_http_only(cookie, isTrue(get(property::httpOnly)));
    if (const char* expires = get(property::expires)) {
        int year, month, day, hour, minute, second;
        // Text that does not yield all six numbers, or numbers g_date_time_new_utc rejects, such
        // as a month of 13, leaves the cookie a session cookie.
        if (std::sscanf(expires, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                        &second) == 6) {
            g_autoptr(GDateTime) when = g_date_time_new_utc(year, month, day, hour, minute, second);
            if (when) soup_cookie_set_expires(cookie, when);
        }
    }
    if (const char* sameSite = get(property::sameSite)) {
        // Matched without regard to case; any other value keeps libsoup's default policy.
        if (g_ascii_strcasecmp(sameSite, "lax") == 0)
            soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_LAX);
        if (g_ascii_strcasecmp(sameSite, "strict") == 0)
            soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_STRICT);
    }
    // onCookieAdded sends the reply once the manager has taken or refused the cookie.
    webkit_cookie_manager_add_cookie(manager, cookie, nullptr, onCookieAdded, GSIZE_TO_POINTER(id));
}

}  // namespace holdara::webview
