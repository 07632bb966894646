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
    signIn->window_ = nullptr;
    signIn->area_ = signIn->titleLabel_ = signIn->captionLabel_ = nullptr;
    signIn->saveButton_ = signIn->closeButton_ = nullptr;
    signIn->saving_ = false;
    sendEvent(protocol::event::signInClosed);
    return FALSE;
}

void SignInWindow::close() {
    if (!window_) return;
    const std::string title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
    gtk_window_close(window_);
    // A stray window of the same title goes too.
    GListModel* toplevels = gtk_window_get_toplevels();
    g_autolist(GtkWindow) strays = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        g_autoptr(GtkWindow) window = GTK_WINDOW(g_list_model_get_item(toplevels, i));
        const char* other = gtk_window_get_title(window);
        if (window != host_.window() && other && title == other)
            strays = g_list_prepend(strays, g_steal_pointer(&window));
    }
    for (GList* item = strays; item; item = item->next) gtk_window_close(GTK_WINDOW(item->data));
}

void SignInWindow::updateSaveButton() {
    if (!saveButton_) return;
    gtk_button_set_label(GTK_BUTTON(saveButton_), (saving_ ? savingText_ : saveText_).c_str());
    gtk_widget_set_sensitive(saveButton_, !saving_);
}

void SignInWindow::setSaving(bool saving) {
    saving_ = saving;
    updateSaveButton();
}

void SignInWindow::save() {
    if (saving_) return;
    saving_ = true;
    updateSaveButton();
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
    return TRUE;
}

void SignInWindow::build() {
    window_ = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(window_, 824, 700);
    g_signal_connect(window_, "close-request", G_CALLBACK(onCloseRequest), this);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    for (auto setMargin : {gtk_widget_set_margin_top, gtk_widget_set_margin_bottom,
                           gtk_widget_set_margin_start, gtk_widget_set_margin_end}) {
        setMargin(header, 12);
    }
    titleLabel_ = gtk_label_new(nullptr);
    gtk_widget_add_css_class(titleLabel_, "heading");
    GtkWidget* spacer = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_hexpand(spacer, TRUE);
    saveButton_ = gtk_button_new();
    gtk_widget_add_css_class(saveButton_, "suggested-action");
    g_signal_connect(saveButton_, "clicked", G_CALLBACK(onSaveClicked), this);
    closeButton_ = gtk_button_new();
    g_signal_connect(closeButton_, "clicked", G_CALLBACK(onCloseClicked), this);
    gtk_box_append(GTK_BOX(header), titleLabel_);
    gtk_box_append(GTK_BOX(header), spacer);
    gtk_box_append(GTK_BOX(header), saveButton_);
    gtk_box_append(GTK_BOX(header), closeButton_);

    captionLabel_ = gtk_label_new(nullptr);
    gtk_label_set_wrap(GTK_LABEL(captionLabel_), TRUE);
    gtk_label_set_xalign(GTK_LABEL(captionLabel_), 0);
    gtk_widget_add_css_class(captionLabel_, "caption");
    gtk_widget_add_css_class(captionLabel_, "dim-label");
    gtk_widget_set_margin_start(captionLabel_, 12);
    gtk_widget_set_margin_end(captionLabel_, 12);
    gtk_widget_set_margin_bottom(captionLabel_, 8);

    area_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_size_request(area_, 800, 600);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    gtk_widget_set_overflow(area_, GTK_OVERFLOW_HIDDEN);
    gtk_widget_set_margin_start(area_, 12);
    gtk_widget_set_margin_end(area_, 12);
    gtk_widget_set_margin_bottom(area_, 12);
    g_autoptr(GtkCssProvider) css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, ".holdara-web-area { border-radius: 6px; }", -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_add_css_class(area_, "holdara-web-area");

    gtk_box_append(GTK_BOX(column), header);
    gtk_box_append(GTK_BOX(column), captionLabel_);
    gtk_box_append(GTK_BOX(column), area_);
    gtk_window_set_child(window_, column);

    // Return presses Save (the window's default action).
    gtk_window_set_default_widget(window_, saveButton_);
    GtkEventController* shortcuts = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(shortcuts),
        gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_Return, GdkModifierType(0)),
                         gtk_callback_action_new(onReturnPressed, this, nullptr)));
    gtk_widget_add_controller(GTK_WIDGET(window_), shortcuts);
}

void SignInWindow::show(JsonObject* request) {
    auto text = [request](const char* name) {
        const char* value = json_object_has_member(request, name)
                                ? json_object_get_string_member(request, name)
                                : nullptr;
        return std::string(value ? value : "");
    };
    namespace field = protocol::field;
    saveText_ = text(field::save);
    savingText_ = text(field::saving);
    if (!window_) build();
    gtk_window_set_title(window_, text(field::windowTitle).c_str());
    gtk_label_set_text(GTK_LABEL(titleLabel_), text(field::title).c_str());
    gtk_label_set_text(GTK_LABEL(captionLabel_), text(field::caption).c_str());
    gtk_button_set_label(GTK_BUTTON(closeButton_), text(field::close).c_str());
    setSaving(false);
    if (gtk_widget_get_parent(GTK_WIDGET(view_)) != area_) {
        detachView(view_);
        gtk_widget_set_hexpand(GTK_WIDGET(view_), TRUE);
        gtk_widget_set_vexpand(GTK_WIDGET(view_), TRUE);
        gtk_box_append(GTK_BOX(area_), GTK_WIDGET(view_));
    }
    gtk_window_present(window_);
}

}  // namespace holdara::webview
