#pragma once

#include <functional>
#include <memory>

#include "host_window.h"
#include "navigation.h"
#include "sign_in_window.h"
#include "web_session.h"

namespace holdara::webview {

// The helper's parts, made by the first request ("configure"), and the
// dispatch of every request to the part that answers it.
class Helper {
public:
    // `end` ends the helper; it is called when the web view can no longer
    // serve (its web process ended), so that the next request finds a new helper.
    explicit Helper(std::function<void()> end) : end_(std::move(end)) {}
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // One line of standard input; a line that is no JSON object is ignored.
    void handleRequest(const char* line);

private:
    void dispatch(gint64 id, JsonObject* request);
    void configure(gint64 id, JsonObject* request);
    const char* currentPlacement() const;

    std::function<void()> end_;

    // In the order they are made; they go in reverse: the windows before the
    // view they hold, the view before its session.
    std::unique_ptr<WebSession> session_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<HostWindow> host_;
    std::unique_ptr<SignInWindow> signIn_;
};

}  // namespace holdara::webview
