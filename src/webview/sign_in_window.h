#pragma once

#include <gtk/gtk.h>
#include <json-glib/json-glib.h>
#include <webkit/webkit.h>

#include <string>

namespace holdara::webview {

class HostWindow;

// The window in which the user signs in: the web view under a header with a
// title, a caption, Save and Close. Save tells the application (signInSave);
// the window closing, however it closes (Close, Escape, the window's own
// control), gives the view back to its host and tells the application
// (signInClosed). The page has the keyboard focus when the window opens.
class SignInWindow {
public:
    SignInWindow(WebKitWebView* view, HostWindow& host);
    ~SignInWindow();
    SignInWindow(const SignInWindow&) = delete;
    SignInWindow& operator=(const SignInWindow&) = delete;

    // Null while the window is closed.
    GtkWindow* window() const { return window_; }
    // Opens the window (or updates the open one) with the request's texts.
    void show(JsonObject* request);
    void setSaving(bool saving);
    // A line under the caption that says why Save did nothing; the window stays open.
    void showNotice(const char* notice);
    // Closes the window and any stray window of the same title.
    void close();

private:
    void build();
    void updateSaveButton();
    void save();
    static gboolean onCloseRequest(GtkWindow*, gpointer self);
    static void onSaveClicked(GtkButton*, gpointer self);
    static void onCloseClicked(GtkButton*, gpointer self);
    static gboolean onReturnPressed(GtkWidget*, GVariant*, gpointer self);
    static gboolean onEscapePressed(GtkWidget*, GVariant*, gpointer self);

    WebKitWebView* view_;
    HostWindow& host_;
    GtkWindow* window_ = nullptr;
    GtkWidget* area_ = nullptr;
    GtkWidget* titleLabel_ = nullptr;
    GtkWidget* captionLabel_ = nullptr;
    GtkWidget* noticeLabel_ = nullptr;
    GtkWidget* saveButton_ = nullptr;
    GtkWidget* closeButton_ = nullptr;
    std::string saveText_;
    std::string savingText_;
    bool saving_ = false;
};

}  // namespace holdara::webview
