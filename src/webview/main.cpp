// holdara-webview: owns the one web view of the Fidelity session, its hidden
// host window and the sign-in window. It reads one JSON request per line on
// standard input and writes one JSON reply or event per line on standard
// output; it exits when its standard input closes.
#include <gdk/x11/gdkx.h>
#include <gio/gunixinputstream.h>
#include <gtk/gtk.h>
#include <json-glib/json-glib.h>
#include <webkit/webkit.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int hostWidth = 900;
constexpr int hostHeight = 700;
constexpr int offScreen = -12000;

struct PendingLoad {
    gint64 id = 0;
    bool started = false;  // events before our navigation started belong to an older one
    guint timer = 0;
};

struct Helper {
    GMainLoop* loop = nullptr;
    GDataInputStream* input = nullptr;
    WebKitNetworkSession* session = nullptr;
    WebKitWebView* view = nullptr;
    GtkWindow* host = nullptr;
    GtkWindow* signIn = nullptr;
    GtkWidget* signInArea = nullptr;
    GtkWidget* titleLabel = nullptr;
    GtkWidget* captionLabel = nullptr;
    GtkWidget* saveButton = nullptr;
    GtkWidget* closeButton = nullptr;
    std::string saveText;
    std::string savingText;
    bool saving = false;
    std::optional<PendingLoad> pendingLoad;
};

Helper helper;

// ---- output ---------------------------------------------------------------

void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string generate(JsonBuilder* builder) {
    JsonNode* root = json_builder_get_root(builder);
    JsonGenerator* generator = json_generator_new();
    json_generator_set_root(generator, root);
    gchar* text = json_generator_to_data(generator, nullptr);
    std::string line(text);
    g_free(text);
    g_object_unref(generator);
    json_node_unref(root);
    return line;
}

void replyOk(gint64 id, const std::string& extraMembers = {}) {
    std::string line = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    if (!extraMembers.empty()) line += "," + extraMembers;
    line += "}";
    writeLine(line);
}

void replyError(gint64 id, const char* domain, gint64 code, const char* message) {
    JsonBuilder* builder = json_builder_new();
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, "id");
    json_builder_add_int_value(builder, id);
    json_builder_set_member_name(builder, "error");
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, "domain");
    json_builder_add_string_value(builder, domain);
    json_builder_set_member_name(builder, "code");
    json_builder_add_int_value(builder, code);
    json_builder_set_member_name(builder, "message");
    json_builder_add_string_value(builder, message);
    json_builder_end_object(builder);
    json_builder_end_object(builder);
    writeLine(generate(builder));
    g_object_unref(builder);
}

void replyGError(gint64 id, const GError* error) {
    replyError(id, g_quark_to_string(error->domain), error->code, error->message);
}

void sendEvent(const char* name) {
    writeLine(std::string("{\"event\":\"") + name + "\"}");
}

// A JSON text member: "name":"escaped value".
std::string stringMember(const char* name, const char* value) {
    JsonBuilder* builder = json_builder_new();
    json_builder_begin_object(builder);
    json_builder_set_member_name(builder, name);
    json_builder_add_string_value(builder, value ? value : "");
    json_builder_end_object(builder);
    std::string object = generate(builder);
    g_object_unref(builder);
    return object.substr(1, object.size() - 2);
}

// ---- windows --------------------------------------------------------------

bool isX11() {
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

// The host window sits mapped far off every screen, so the page sees itself
// as visible while the user never sees it. The window manager is told to leave
// it alone (override-redirect), so nothing moves it back into view.
void placeHostOffScreen() {
    if (!isX11() || !gtk_widget_get_realized(GTK_WIDGET(helper.host))) return;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(helper.host));
    Display* display =
        gdk_x11_display_get_xdisplay(gtk_widget_get_display(GTK_WIDGET(helper.host)));
    const Window window = gdk_x11_surface_get_xid(surface);
    XMoveWindow(display, window, offScreen, offScreen);
    XLowerWindow(display, window);
    XFlush(display);
}

void createHostWindow() {
    helper.host = GTK_WINDOW(gtk_window_new());
    gtk_window_set_decorated(helper.host, FALSE);
    gtk_window_set_default_size(helper.host, hostWidth, hostHeight);
    gtk_window_set_title(helper.host, "Holdara web session");
    gtk_widget_set_can_target(GTK_WIDGET(helper.host), FALSE);
    gtk_window_set_child(helper.host, GTK_WIDGET(helper.view));
    if (!isX11()) return;  // elsewhere the window stays unmapped (see README)
    gtk_widget_realize(GTK_WIDGET(helper.host));
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(helper.host));
    Display* display =
        gdk_x11_display_get_xdisplay(gtk_widget_get_display(GTK_WIDGET(helper.host)));
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, gdk_x11_surface_get_xid(surface), CWOverrideRedirect,
                            &attributes);
    placeHostOffScreen();
    gtk_widget_set_visible(GTK_WIDGET(helper.host), TRUE);
    placeHostOffScreen();
}

void detachView() {
    GtkWidget* widget = GTK_WIDGET(helper.view);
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

void attachToHost() {
    if (!helper.view) return;
    if (gtk_widget_get_parent(GTK_WIDGET(helper.view)) != GTK_WIDGET(helper.host)) {
        detachView();
        // A fresh host window, mapped with the view already inside: the web
        // view takes an off-screen window it joins later as hidden.
        gtk_window_destroy(helper.host);
        createHostWindow();
    }
    placeHostOffScreen();
}

const char* placement() {
    GtkWidget* widget = GTK_WIDGET(helper.view);
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (!parent) return "none";
    GtkRoot* root = gtk_widget_get_root(widget);
    if (helper.signIn && root == GTK_ROOT(helper.signIn)) return "signIn";
    if (root == GTK_ROOT(helper.host)) return "host";
    return "none";
}

void updateSaveButton() {
    if (!helper.saveButton) return;
    gtk_button_set_label(GTK_BUTTON(helper.saveButton),
                         (helper.saving ? helper.savingText : helper.saveText).c_str());
    gtk_widget_set_sensitive(helper.saveButton, !helper.saving);
}

gboolean onSignInCloseRequest(GtkWindow*, gpointer) {
    // However the window closes, the web view goes back to its host first.
    attachToHost();
    helper.signIn = nullptr;
    helper.signInArea = helper.titleLabel = helper.captionLabel = nullptr;
    helper.saveButton = helper.closeButton = nullptr;
    helper.saving = false;
    sendEvent("signInClosed");
    return FALSE;
}

void closeSignInWindows() {
    if (!helper.signIn) return;
    const std::string title =
        gtk_window_get_title(helper.signIn) ? gtk_window_get_title(helper.signIn) : "";
    gtk_window_close(helper.signIn);
    // A stray window of the same title goes too.
    GListModel* toplevels = gtk_window_get_toplevels();
    GList* strays = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = GTK_WINDOW(g_list_model_get_item(toplevels, i));
        const char* other = gtk_window_get_title(window);
        if (window != helper.host && other && title == other)
            strays = g_list_prepend(strays, window);
        else
            g_object_unref(window);
    }
    for (GList* item = strays; item; item = item->next) {
        gtk_window_close(GTK_WINDOW(item->data));
        g_object_unref(item->data);
    }
    g_list_free(strays);
}

void onSaveClicked(GtkButton*, gpointer) {
    if (helper.saving) return;
    helper.saving = true;
    updateSaveButton();
    sendEvent("signInSave");
}

void onCloseClicked(GtkButton*, gpointer) {
    closeSignInWindows();
}

gboolean onReturnPressed(GtkWidget*, GVariant*, gpointer) {
    if (helper.saveButton && gtk_widget_is_sensitive(helper.saveButton)) {
        onSaveClicked(nullptr, nullptr);
    }
    return TRUE;
}

void showSignIn(JsonObject* request) {
    auto text = [request](const char* name) {
        const char* value = json_object_has_member(request, name)
                                ? json_object_get_string_member(request, name)
                                : nullptr;
        return std::string(value ? value : "");
    };
    helper.saveText = text("save");
    helper.savingText = text("saving");
    if (!helper.signIn) {
        helper.signIn = GTK_WINDOW(gtk_window_new());
        gtk_window_set_default_size(helper.signIn, 824, 700);
        g_signal_connect(helper.signIn, "close-request", G_CALLBACK(onSignInCloseRequest), nullptr);

        GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* header = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        for (auto setMargin : {gtk_widget_set_margin_top, gtk_widget_set_margin_bottom,
                               gtk_widget_set_margin_start, gtk_widget_set_margin_end}) {
            setMargin(header, 12);
        }
        helper.titleLabel = gtk_label_new(nullptr);
        gtk_widget_add_css_class(helper.titleLabel, "heading");
        GtkWidget* spacer = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_hexpand(spacer, TRUE);
        helper.saveButton = gtk_button_new();
        gtk_widget_add_css_class(helper.saveButton, "suggested-action");
        g_signal_connect(helper.saveButton, "clicked", G_CALLBACK(onSaveClicked), nullptr);
        helper.closeButton = gtk_button_new();
        g_signal_connect(helper.closeButton, "clicked", G_CALLBACK(onCloseClicked), nullptr);
        gtk_box_append(GTK_BOX(header), helper.titleLabel);
        gtk_box_append(GTK_BOX(header), spacer);
        gtk_box_append(GTK_BOX(header), helper.saveButton);
        gtk_box_append(GTK_BOX(header), helper.closeButton);

        helper.captionLabel = gtk_label_new(nullptr);
        gtk_label_set_wrap(GTK_LABEL(helper.captionLabel), TRUE);
        gtk_label_set_xalign(GTK_LABEL(helper.captionLabel), 0);
        gtk_widget_add_css_class(helper.captionLabel, "caption");
        gtk_widget_add_css_class(helper.captionLabel, "dim-label");
        gtk_widget_set_margin_start(helper.captionLabel, 12);
        gtk_widget_set_margin_end(helper.captionLabel, 12);
        gtk_widget_set_margin_bottom(helper.captionLabel, 8);

        helper.signInArea = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_widget_set_size_request(helper.signInArea, 800, 600);
        gtk_widget_set_hexpand(helper.signInArea, TRUE);
        gtk_widget_set_vexpand(helper.signInArea, TRUE);
        gtk_widget_set_overflow(helper.signInArea, GTK_OVERFLOW_HIDDEN);
        gtk_widget_set_margin_start(helper.signInArea, 12);
        gtk_widget_set_margin_end(helper.signInArea, 12);
        gtk_widget_set_margin_bottom(helper.signInArea, 12);
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, ".holdara-web-area { border-radius: 6px; }", -1);
        gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                                   GTK_STYLE_PROVIDER(css),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        gtk_widget_add_css_class(helper.signInArea, "holdara-web-area");

        gtk_box_append(GTK_BOX(column), header);
        gtk_box_append(GTK_BOX(column), helper.captionLabel);
        gtk_box_append(GTK_BOX(column), helper.signInArea);
        gtk_window_set_child(helper.signIn, column);

        // Return presses Save (the window's default action).
        gtk_window_set_default_widget(helper.signIn, helper.saveButton);
        GtkEventController* shortcuts = gtk_shortcut_controller_new();
        gtk_shortcut_controller_add_shortcut(
            GTK_SHORTCUT_CONTROLLER(shortcuts),
            gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_Return, GdkModifierType(0)),
                             gtk_callback_action_new(onReturnPressed, nullptr, nullptr)));
        gtk_widget_add_controller(GTK_WIDGET(helper.signIn), shortcuts);
    }
    gtk_window_set_title(helper.signIn, text("windowTitle").c_str());
    gtk_label_set_text(GTK_LABEL(helper.titleLabel), text("title").c_str());
    gtk_label_set_text(GTK_LABEL(helper.captionLabel), text("caption").c_str());
    gtk_button_set_label(GTK_BUTTON(helper.closeButton), text("close").c_str());
    helper.saving = false;
    updateSaveButton();
    if (gtk_widget_get_parent(GTK_WIDGET(helper.view)) != helper.signInArea) {
        detachView();
        gtk_widget_set_hexpand(GTK_WIDGET(helper.view), TRUE);
        gtk_widget_set_vexpand(GTK_WIDGET(helper.view), TRUE);
        gtk_box_append(GTK_BOX(helper.signInArea), GTK_WIDGET(helper.view));
    }
    gtk_window_present(helper.signIn);
}

// ---- navigation -----------------------------------------------------------

void endPendingLoad() {
    if (helper.pendingLoad && helper.pendingLoad->timer) g_source_remove(helper.pendingLoad->timer);
    helper.pendingLoad.reset();
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (!helper.pendingLoad) return;
    if (event == WEBKIT_LOAD_STARTED) {
        helper.pendingLoad->started = true;
    } else if (event == WEBKIT_LOAD_FINISHED && helper.pendingLoad->started) {
        const gint64 id = helper.pendingLoad->id;
        endPendingLoad();
        replyOk(id);
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer) {
    if (helper.pendingLoad && helper.pendingLoad->started) {
        const gint64 id = helper.pendingLoad->id;
        endPendingLoad();
        replyGError(id, error);
    }
    return FALSE;
}

gboolean onLoadTimeout(gpointer) {
    if (!helper.pendingLoad) return G_SOURCE_REMOVE;
    const gint64 id = helper.pendingLoad->id;
    helper.pendingLoad->timer = 0;
    helper.pendingLoad.reset();
    webkit_web_view_stop_loading(helper.view);
    replyError(id, "WebKitNetworkError", WEBKIT_NETWORK_ERROR_FAILED, "The request timed out.");
    return G_SOURCE_REMOVE;
}

void load(gint64 id, JsonObject* request) {
    const char* url = json_object_get_string_member_with_default(request, "url", "");
    const gint64 timeout = json_object_get_int_member_with_default(request, "timeoutMs", 45000);
    const bool wait = json_object_get_boolean_member_with_default(request, "wait", TRUE);
    const char* policy =
        json_object_get_string_member_with_default(request, "cachePolicy", "default");

    WebKitURIRequest* uriRequest = webkit_uri_request_new(url);
    if (std::strcmp(policy, "reloadIgnoringCache") == 0) {
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    if (wait) {
        // One awaited navigation at a time: the newer one wins.
        if (helper.pendingLoad) {
            const gint64 older = helper.pendingLoad->id;
            endPendingLoad();
            replyError(older, "holdara.navigation", 1, "The navigation was cancelled.");
        }
        helper.pendingLoad = PendingLoad{id, false, 0};
        helper.pendingLoad->timer = g_timeout_add(guint(timeout), onLoadTimeout, nullptr);
    } else if (helper.pendingLoad) {
        // An awaited navigation now ends with this one, as it would with any other.
        helper.pendingLoad->started = false;
    }
    webkit_web_view_load_request(helper.view, uriRequest);
    g_object_unref(uriRequest);
    if (!wait) replyOk(id);
}

// ---- scripts --------------------------------------------------------------

void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        replyGError(id, error);
        g_error_free(error);
        return;
    }
    std::string json = "null";
    if (!jsc_value_is_undefined(value)) {
        if (char* text = jsc_value_to_json(value, 0)) {
            json = text;
            g_free(text);
        }
    }
    g_object_unref(value);
    replyOk(id, "\"value\":" + json);
}

// ---- cookies --------------------------------------------------------------

WebKitCookieManager* cookieManager() {
    return webkit_network_session_get_cookie_manager(helper.session);
}

std::string cookieJson(SoupCookie* cookie) {
    JsonBuilder* builder = json_builder_new();
    auto member = [builder](const char* name, const char* value) {
        json_builder_set_member_name(builder, name);
        json_builder_add_string_value(builder, value ? value : "");
    };
    const bool secure = soup_cookie_get_secure(cookie);
    json_builder_begin_object(builder);
    member("name", soup_cookie_get_name(cookie));
    member("value", soup_cookie_get_value(cookie));
    member("domain", soup_cookie_get_domain(cookie));
    member("path", soup_cookie_get_path(cookie));
    json_builder_set_member_name(builder, "secure");
    json_builder_add_boolean_value(builder, secure);
    json_builder_set_member_name(builder, "properties");
    json_builder_begin_object(builder);
    member("Name", soup_cookie_get_name(cookie));
    member("Value", soup_cookie_get_value(cookie));
    member("Domain", soup_cookie_get_domain(cookie));
    member("Path", soup_cookie_get_path(cookie));
    member("Secure", secure ? "TRUE" : "FALSE");
    if (soup_cookie_get_http_only(cookie)) member("HttpOnly", "TRUE");
    if (GDateTime* expires = soup_cookie_get_expires(cookie)) {
        GDateTime* utc = g_date_time_to_utc(expires);
        gchar* text = g_date_time_format(utc, "%Y-%m-%d %H:%M:%S +0000");
        member("Expires", text);
        g_free(text);
        g_date_time_unref(utc);
    } else {
        member("Discard", "TRUE");
    }
    switch (soup_cookie_get_same_site_policy(cookie)) {
        case SOUP_SAME_SITE_POLICY_LAX:
            member("SameSite", "lax");
            break;
        case SOUP_SAME_SITE_POLICY_STRICT:
            member("SameSite", "strict");
            break;
        default:
            break;
    }
    member("Version", "0");
    json_builder_end_object(builder);
    json_builder_end_object(builder);
    std::string json = generate(builder);
    g_object_unref(builder);
    return json;
}

void onCookies(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    GError* error = nullptr;
    GList* cookies =
        webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    if (error) {
        replyGError(id, error);
        g_error_free(error);
        return;
    }
    std::string list;
    for (GList* item = cookies; item; item = item->next) {
        if (!list.empty()) list += ",";
        list += cookieJson(static_cast<SoupCookie*>(item->data));
    }
    g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    replyOk(id, "\"cookies\":[" + list + "]");
}

bool isTrue(const char* value) {
    return value && (g_ascii_strcasecmp(value, "TRUE") == 0 ||
                     g_ascii_strcasecmp(value, "yes") == 0 || std::strcmp(value, "1") == 0);
}

void onCookieAdded(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    GError* error = nullptr;
    if (!webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error)) {
        replyError(id, "holdara.cookie", 2,
                   error ? error->message : "The cookie was not accepted.");
        if (error) g_error_free(error);
        return;
    }
    replyOk(id);
}

void setCookie(gint64 id, JsonObject* request) {
    JsonObject* properties = json_object_has_member(request, "properties")
                                 ? json_object_get_object_member(request, "properties")
                                 : nullptr;
    auto get = [properties](const char* name) -> const char* {
        if (!properties || !json_object_has_member(properties, name)) return nullptr;
        JsonNode* node = json_object_get_member(properties, name);
        return JSON_NODE_HOLDS_VALUE(node) && json_node_get_value_type(node) == G_TYPE_STRING
                   ? json_node_get_string(node)
                   : nullptr;
    };
    const char* name = get("Name");
    const char* value = get("Value");
    const char* domain = get("Domain");
    const char* path = get("Path");
    // The same properties a cookie needs anywhere: a name, a value, a domain and a path.
    if (!name || !*name || !value || !domain || !*domain || !path) {
        replyError(id, "holdara.cookie", 1, "The properties do not make a cookie.");
        return;
    }
    SoupCookie* cookie = soup_cookie_new(name, value, domain, path, -1);
    soup_cookie_set_secure(cookie, isTrue(get("Secure")));
    soup_cookie_set_http_only(cookie, isTrue(get("HttpOnly")));
    if (const char* expires = get("Expires")) {
        int year, month, day, hour, minute, second;
        if (std::sscanf(expires, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                        &second) == 6) {
            if (GDateTime* when = g_date_time_new_utc(year, month, day, hour, minute, second)) {
                soup_cookie_set_expires(cookie, when);
                g_date_time_unref(when);
            }
        }
    }
    if (const char* sameSite = get("SameSite")) {
        if (g_ascii_strcasecmp(sameSite, "lax") == 0)
            soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_LAX);
        if (g_ascii_strcasecmp(sameSite, "strict") == 0)
            soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_STRICT);
    }
    webkit_cookie_manager_add_cookie(cookieManager(), cookie, nullptr, onCookieAdded,
                                     GSIZE_TO_POINTER(id));
    soup_cookie_free(cookie);
}

void onDataCleared(GObject* source, GAsyncResult* result, gpointer data) {
    const gint64 id = GPOINTER_TO_SIZE(data);
    GError* error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                  &error)) {
        replyGError(id, error);
        g_error_free(error);
        return;
    }
    replyOk(id);
}

// ---- configuration --------------------------------------------------------

bool isIdentifier(const char* text) {
    // A UUID, so that it is safe as a folder name.
    if (!text || std::strlen(text) != 36) return false;
    for (int i = 0; i < 36; ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !g_ascii_isxdigit(c)) return false;
    }
    return true;
}

void configure(gint64 id, JsonObject* request) {
    if (helper.view) {
        replyError(id, "holdara.webview", 3, "The web view is already configured.");
        return;
    }
    const char* identifier = json_object_get_string_member_with_default(request, "identifier", "");
    if (!isIdentifier(identifier)) {
        replyError(id, "holdara.webview", 4, "The data store identifier is not a UUID.");
        return;
    }
    gchar* dataDirectory =
        g_build_filename(g_get_user_data_dir(), "holdara", "web", identifier, nullptr);
    gchar* cacheDirectory =
        g_build_filename(g_get_user_cache_dir(), "holdara", "web", identifier, nullptr);
    g_mkdir_with_parents(dataDirectory, 0700);
    g_mkdir_with_parents(cacheDirectory, 0700);
    helper.session = webkit_network_session_new(dataDirectory, cacheDirectory);
    gchar* cookieFile = g_build_filename(dataDirectory, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(cookieManager(), cookieFile,
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookieFile);
    g_free(dataDirectory);
    g_free(cacheDirectory);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_user_agent(
        settings, json_object_get_string_member_with_default(request, "userAgent", ""));
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const char* script = json_object_get_string_member_with_default(request, "userScript", "");
    if (*script) {
        WebKitUserScript* userScript =
            webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, userScript);
        webkit_user_script_unref(userScript);
    }

    helper.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session",
                                               helper.session, "settings", settings,
                                               "user-content-manager", content, nullptr));
    g_object_ref_sink(helper.view);
    g_object_unref(settings);
    g_object_unref(content);
    gtk_widget_set_size_request(GTK_WIDGET(helper.view), hostWidth, hostHeight);
    g_signal_connect(helper.view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    g_signal_connect(helper.view, "load-failed", G_CALLBACK(onLoadFailed), nullptr);
    createHostWindow();
    gtk_widget_set_size_request(GTK_WIDGET(helper.view), -1, -1);
    replyOk(id);
}

// ---- requests -------------------------------------------------------------

void handleRequest(const char* line) {
    JsonParser* parser = json_parser_new();
    if (!json_parser_load_from_data(parser, line, -1, nullptr) ||
        !JSON_NODE_HOLDS_OBJECT(json_parser_get_root(parser))) {
        g_object_unref(parser);
        return;
    }
    JsonObject* request = json_node_get_object(json_parser_get_root(parser));
    const gint64 id = json_object_get_int_member_with_default(request, "id", 0);
    const std::string op = json_object_get_string_member_with_default(request, "op", "");

    if (op == "configure") {
        configure(id, request);
    } else if (!helper.view) {
        replyError(id, "holdara.webview", 5, "The web view is not configured.");
    } else if (op == "load") {
        load(id, request);
    } else if (op == "url") {
        replyOk(id, stringMember("url", webkit_web_view_get_uri(helper.view)));
    } else if (op == "evaluate") {
        const char* script = json_object_get_string_member_with_default(request, "script", "");
        webkit_web_view_evaluate_javascript(helper.view, script, -1, nullptr, nullptr, nullptr,
                                            onEvaluated, GSIZE_TO_POINTER(id));
    } else if (op == "evaluateAsync") {
        const char* script = json_object_get_string_member_with_default(request, "script", "");
        webkit_web_view_call_async_javascript_function(helper.view, script, -1, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
        replyOk(id);
    } else if (op == "cookies") {
        webkit_cookie_manager_get_all_cookies(cookieManager(), nullptr, onCookies,
                                              GSIZE_TO_POINTER(id));
    } else if (op == "setCookie") {
        setCookie(id, request);
    } else if (op == "clearWebsiteData") {
        webkit_website_data_manager_clear(
            webkit_network_session_get_website_data_manager(helper.session),
            WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, onDataCleared, GSIZE_TO_POINTER(id));
    } else if (op == "placement") {
        replyOk(id, stringMember("placement", placement()));
    } else if (op == "attachToHost") {
        attachToHost();
        replyOk(id);
    } else if (op == "showSignIn") {
        showSignIn(request);
        replyOk(id);
    } else if (op == "setSaving") {
        helper.saving = json_object_get_boolean_member_with_default(request, "saving", FALSE);
        updateSaveButton();
        replyOk(id);
    } else if (op == "closeSignIn") {
        closeSignInWindows();
        replyOk(id);
    } else {
        replyError(id, "holdara.webview", 6, "Unknown operation.");
    }
    g_object_unref(parser);
}

void readNextLine();

void onLine(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    gsize length = 0;
    char* line =
        g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, &error);
    if (!line) {
        // End of input (or a broken pipe): the application is done with us.
        if (error) g_error_free(error);
        g_main_loop_quit(helper.loop);
        return;
    }
    handleRequest(line);
    g_free(line);
    readNextLine();
}

void readNextLine() {
    g_data_input_stream_read_line_async(helper.input, G_PRIORITY_DEFAULT, nullptr, onLine, nullptr);
}

}  // namespace

int main() {
    // The off-screen host window needs X11 (also through XWayland); on a pure
    // Wayland session the host window stays unmapped and pages see themselves hidden.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check()) {
        std::fprintf(stderr, "holdara-webview: no display available\n");
        return 1;
    }
    helper.loop = g_main_loop_new(nullptr, FALSE);
    GInputStream* stdinStream = g_unix_input_stream_new(0, FALSE);
    helper.input = g_data_input_stream_new(stdinStream);
    g_object_unref(stdinStream);
    readNextLine();
    g_main_loop_run(helper.loop);

    if (helper.signIn) gtk_window_destroy(helper.signIn);
    if (helper.host) gtk_window_destroy(helper.host);
    if (helper.view) g_object_unref(helper.view);
    if (helper.session) g_object_unref(helper.session);
    g_object_unref(helper.input);
    g_main_loop_unref(helper.loop);
    return 0;
}
