/*
 * Shows the web view to the user in a window that is built on the first show and again after each
 * close. show builds the window if needed, fills in the request's texts, moves the view from its
 * current parent into area_, presents the window and focuses the page. The Save button or Return
 * sends signInSave once, and the button stays disabled until setSaving(false) or the next show.
 * Close, Escape and the window's own control all end in onCloseRequest, which gives the view back
 * to the host, forgets the widget pointers and sends signInClosed.
 */
#include "sign_in_window.h"

#include "host_window.h"
#include "protocol_io.h"
#include "web/helper_protocol.h"

namespace holdara::webview {

SignInWindow::SignInWindow(WebKitWebView* view, HostWindow& host) : view_(view), host_(host) {}

SignInWindow::~SignInWindow() {
    if (window_) gtk_window_destroy(window_);
}

gboolean SignInWindow::onCloseRequest(GtkWindow*, gpointer self) {
    auto* signIn = static_cast<SignInWindow*>(self);
    // However the window closes, the web view goes back to its host first.
    signIn->host_.attach();
    // The window and its child widgets are about to be destroyed, so every pointer to them is
    // cleared; the next show sees window_ as null and builds anew, and meanwhile updateSaveButton
    // and showNotice do nothing.
    signIn->window_ = nullptr;
    signIn->area_ = signIn->titleLabel_ = signIn->captionLabel_ = signIn->noticeLabel_ = nullptr;
    signIn->saveButton_ = signIn->closeButton_ = nullptr;
    signIn->saving_ = false;
    sendEvent(protocol::event::signInClosed);
    // FALSE lets GTK go on and close the window.
    return FALSE;
}

void SignInWindow::close() {
    if (!window_) return;
    // The title is copied because the window, and its title with it, may be gone once
    // gtk_window_close returns.
    const std::string title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
    gtk_window_close(window_);
    // A stray window of the same title goes too.
    GListModel* toplevels = gtk_window_get_toplevels();
    // Matches are gathered first and closed afterwards, since closing windows changes the list
    // being walked; each match keeps the reference taken from the model until g_autolist drops the
    // list.
    g_autolist(GtkWindow) strays = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        // g_list_model_get_item returns a new reference, which g_autoptr drops for windows that do
        // not match.
        g_autoptr(GtkWindow) window = GTK_WINDOW(g_list_model_get_item(toplevels, i));
        const char* other = gtk_window_get_title(window);
        // The host window is never counted, whatever its title.
        if (window != host_.window() && other && title == other)
            strays = g_list_prepend(strays, g_steal_pointer(&window));
    }
    for (GList* item = strays; item; item = item->next) gtk_window_close(GTK_WINDOW(item->data));
}

void SignInWindow::updateSaveButton() {
    if (!saveButton_) return;
    gtk_button_set_label(GTK_BUTTON(saveButton_), (saving_ ? savingText_ : saveText_).c_str());
    // The button is disabled while saving, so neither a click nor Return can send a second
    // signInSave.
    gtk_widget_set_sensitive(saveButton_, !saving_);
}

void SignInWindow::setSaving(bool saving) {
    saving_ = saving;
    updateSaveButton();
}

void SignInWindow::showNotice(const char* notice) {
    if (!noticeLabel_) return;
    gtk_label_set_text(GTK_LABEL(noticeLabel_), notice);
    // An empty or null notice hides the line, so no blank row stays under the caption.
    gtk_widget_set_visible(noticeLabel_, notice && *notice);
}

void SignInWindow::save() {
    // A second save while one is under way does nothing; saving_ stays set until the application
    // calls setSaving(false) or shows the window again.
    if (saving_) return;
    saving_ = true;
    updateSaveButton();
    // An older notice no longer applies to this attempt.
    showNotice("");
    sendEvent(protocol::event::signInSave);
}

void SignInWindow::onSaveClicked(GtkButton*, gpointer self) {
    static_cast<SignInWindow*>(self)->save();
}

void SignInWindow::onCloseClicked(GtkButton*, gpointer self) {
    static_cast<SignInWindow*>(self)->close();
}

gboolean SignInWindow::onReturnPressed(GtkWidget*, GVariant*, gpointer self) {
    auto* signIn = static_cast<SignInWindow*>(self);
    if (signIn->saveButton_ && gtk_widget_is_sensitive(signIn->saveButton_)) signIn->save();
    // TRUE marks the key as handled even when Save is disabled.
    return TRUE;
}

gboolean SignInWindow::onEscapePressed(GtkWidget*, GVariant*, gpointer self) {
    static_cast<SignInWindow*>(self)->close();
    return TRUE;
}

namespace {

// The caption's secondary text stays at 4.5:1 or more on the light and the
// dark window colour (the theme's dim-label is about 3:1). Every focus stop
// gets a ring in the text colour just outside it, which the suggested
// button's own inset ring is not on a light window.
constexpr char windowStyle[] =
    ".holdara-web-area { border-radius: 6px; }"
    ".holdara-caption { opacity: 0.75; }"
    ".holdara-sign-in button:focus-visible {"
    "  outline: 2px solid @theme_fg_color; outline-offset: 2px; }";

GtkWidget* textLine() {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_widget_set_margin_start(label, 12);
    gtk_widget_set_margin_end(label, 12);
    gtk_widget_set_margin_bottom(label, 8);
    // Left-aligned wrapping text with the same 12 px side margins as the header.
    return label;
}

// Once per process: the window is built anew each time it opens after a close.
void addWindowStyle() {
    // A function-local static is initialised once, on the first call; the display keeps its own
    // reference to the provider, so dropping css here keeps the style in place.
    [[maybe_unused]] static const bool added = [] {
        g_autoptr(GtkCssProvider) css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, windowStyle, -1);
        gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                                   GTK_STYLE_PROVIDER(css),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return true;
    }();
}

void addShortcut(GtkWidget* widget, guint key, GtkShortcutFunc action, gpointer data) {
    GtkEventController* shortcuts = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(shortcuts),
        gtk_shortcut_new(gtk_keyval_trigger_new(key, GdkModifierType(0)),
                         gtk_callback_action_new(action, data, nullptr)));
    // The shortcut has no modifiers, so only the bare key triggers it; the widget takes ownership
    // of the controller.
    gtk_widget_add_controller(widget, shortcuts);
}

}  // namespace

void SignInWindow::build() {
    window_ = GTK_WINDOW(gtk_window_new());
    // 824 is the area's 800 px width plus its 12 px margins on either side.
    gtk_window_set_default_size(window_, 824, 700);
    g_signal_connect(window_, "close-request", G_CALLBACK(onCloseRequest), this);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    // All four setters share one signature, so one loop gives the header 12 px on every side.
    for (auto setMargin : {gtk_widget_set_margin_top, gtk_widget_set_margin_bottom,
                           gtk_widget_set_margin_start, gtk_widget_set_margin_end}) {
        setMargin(header, 12);
    }
    titleLabel_ = gtk_label_new(nullptr);
    gtk_widget_add_css_class(titleLabel_, "heading");
    // The title takes the room the buttons leave, so no empty filler shows
    // in the accessibility tree.
    gtk_label_set_xalign(GTK_LABEL(titleLabel_), 0);
    gtk_widget_set_hexpand(titleLabel_, TRUE);
    saveButton_ = gtk_button_new();
    gtk_widget_add_css_class(saveButton_, "suggested-action");
    g_signal_connect(saveButton_, "clicked", G_CALLBACK(onSaveClicked), this);
    closeButton_ = gtk_button_new();
    g_signal_connect(closeButton_, "clicked", G_CALLBACK(onCloseClicked), this);
    gtk_box_append(GTK_BOX(header), titleLabel_);
    gtk_box_append(GTK_BOX(header), saveButton_);
    gtk_box_append(GTK_BOX(header), closeButton_);

    captionLabel_ = textLine();
    gtk_widget_add_css_class(captionLabel_, "caption");
    gtk_widget_add_css_class(captionLabel_, "holdara-caption");
    noticeLabel_ = textLine();
    gtk_widget_add_css_class(noticeLabel_, "heading");
    gtk_widget_set_visible(noticeLabel_, FALSE);

    area_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_size_request(area_, 800, 600);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    // Clipping the view to the area lets the 6 px rounded corners from the window style show on
    // the page.
    gtk_widget_set_overflow(area_, GTK_OVERFLOW_HIDDEN);
    gtk_widget_set_margin_start(area_, 12);
    gtk_widget_set_margin_end(area_, 12);
    gtk_widget_set_margin_bottom(area_, 12);
    addWindowStyle();
    gtk_widget_add_css_class(area_, "holdara-web-area");

    gtk_box_append(GTK_BOX(column), header);
    gtk_box_append(GTK_BOX(column), captionLabel_);
    gtk_box_append(GTK_BOX(column), noticeLabel_);
    gtk_box_append(GTK_BOX(column), area_);
    gtk_window_set_child(window_, column);
    // The boxes that group the window's parts are named by its title.
    for (GtkWidget* group : {column, header, area_}) {
        gtk_accessible_update_relation(GTK_ACCESSIBLE(group), GTK_ACCESSIBLE_RELATION_LABELLED_BY,
                                       titleLabel_, nullptr, -1);
    }
    gtk_widget_add_css_class(GTK_WIDGET(window_), "holdara-sign-in");

    // Return presses Save (the window's default action); Escape closes as Close does.
    gtk_window_set_default_widget(window_, saveButton_);
    addShortcut(GTK_WIDGET(window_), GDK_KEY_Return, onReturnPressed, this);
    addShortcut(GTK_WIDGET(window_), GDK_KEY_Escape, onEscapePressed, this);
}

void SignInWindow::show(JsonObject* request) {
    // A missing member reads as an empty string, so a request may leave any text out.
    auto text = [request](const char* name) {
        const char* value = json_object_has_member(request, name)
                                ? json_object_get_string_member(request, name)
                                : nullptr;
        return std::string(value ? value : "");
    };
    namespace field = protocol::field;
    // The Save texts are stored before setSaving below, which puts saveText_ on the button.
    saveText_ = text(field::save);
    savingText_ = text(field::saving);
    // An open window is kept, and only its texts change.
    if (!window_) build();
    gtk_window_set_title(window_, text(field::windowTitle).c_str());
    // Screen readers name the page's view after the window, not its class.
    gtk_accessible_update_property(GTK_ACCESSIBLE(view_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   text(field::windowTitle).c_str(), -1);
    gtk_label_set_text(GTK_LABEL(titleLabel_), text(field::title).c_str());
    gtk_label_set_text(GTK_LABEL(captionLabel_), text(field::caption).c_str());
    gtk_button_set_label(GTK_BUTTON(closeButton_), text(field::close).c_str());
    setSaving(false);
    showNotice("");
    // A repeated show while the view is already in the area leaves it there; otherwise the view is
    // first taken from its current parent, since a widget can have only one.
    if (gtk_widget_get_parent(GTK_WIDGET(view_)) != area_) {
        detachView(view_);
        gtk_widget_set_hexpand(GTK_WIDGET(view_), TRUE);
        gtk_widget_set_vexpand(GTK_WIDGET(view_), TRUE);
        gtk_box_append(GTK_BOX(area_), GTK_WIDGET(view_));
    }
    gtk_window_present(window_);
    // The user starts on the page's own form, and sees where the focus is
    // from the first key on.
    gtk_window_set_focus_visible(window_, TRUE);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

}  // namespace holdara::webview
