/*
 * Reads one JSON request per line and routes it by its op member to the helper's parts. A
 * configure request must come first: it builds the web session, then the navigation, host window
 * and sign-in window that share its view. Every other operation is refused until then. Requests
 * are answered with their id, either here or by the part the request is handed to.
 */
#include "helper.h"

#include <algorithm>
#include <string>

#include "cookies.h"
#include "protocol_io.h"
#include "web/helper_protocol.h"

namespace holdara::webview {

using namespace protocol;

namespace {

// How long an asynchronous script may run: as asked, within ten minutes.
guint scriptTimeout(JsonObject* request) {
    const gint64 asked = json_object_get_int_member_with_default(request, field::timeoutMs, 0);
    // A missing timeout reads as 0 and becomes 1 ms; 900000 becomes 600000, which is ten minutes.
    return guint(std::clamp<gint64>(asked, 1, 600000));
}

}  // namespace

void Helper::handleRequest(const char* line) {
    g_autoptr(JsonParser) parser = json_parser_new();
    if (!json_parser_load_from_data(parser, line, -1, nullptr) ||
        !JSON_NODE_HOLDS_OBJECT(json_parser_get_root(parser))) {
        // No reply is sent, because without a parsed object there is no id to answer.
        return;
    }
    JsonObject* request = json_node_get_object(json_parser_get_root(parser));
    // A request without an id is answered with id 0.
    dispatch(json_object_get_int_member_with_default(request, field::id, 0), request);
}

void Helper::dispatch(gint64 id, JsonObject* request) {
    const std::string operation =
        json_object_get_string_member_with_default(request, field::op, "");
    // A missing string member reads as empty.
    auto text = [request](const char* name) {
        return json_object_get_string_member_with_default(request, name, "");
    };
    // Configure is tested before the session check so that it is the only operation allowed first;
    // an unknown operation sent before configuring is answered as not configured.
    if (operation == op::configure) {
        configure(id, request);
    } else if (!session_) {
        replyError(id, domain::helper, helperError::notConfigured,
                   "The web view is not configured.");
    } else if (operation == op::load) {
        navigation_->load(id, request);
    } else if (operation == op::url) {
        session_->replyUrl(id);
    } else if (operation == op::evaluate) {
        session_->evaluate(id, text(field::script));
    } else if (operation == op::evaluateAsync) {
        session_->evaluateAsync(id, text(field::script), scriptTimeout(request));
    } else if (operation == op::cookies) {
        replyCookies(id, session_->cookieManager());
    } else if (operation == op::setCookie) {
        setCookie(id, request, session_->cookieManager());
    } else if (operation == op::clearWebsiteData) {
        session_->clearWebsiteData(id);
    } else if (operation == op::placement) {
        replyOk(id, stringMember(field::placement, currentPlacement()));
    } else if (operation == op::attachToHost) {
        // The reply is sent as soon as attach returns.
        host_->attach();
        replyOk(id);
    } else if (operation == op::showSignIn) {
        signIn_->show(request);
        replyOk(id);
    } else if (operation == op::setSaving) {
        signIn_->setSaving(
            json_object_get_boolean_member_with_default(request, field::saving, FALSE));
        replyOk(id);
    } else if (operation == op::signInNotice) {
        signIn_->showNotice(text(field::notice));
        replyOk(id);
    } else if (operation == op::closeSignIn) {
        signIn_->close();
        replyOk(id);
    } else {
        replyError(id, domain::helper, helperError::unknownOperation, "Unknown operation.");
    }
}

void Helper::configure(gint64 id, JsonObject* request) {
    // A second configure is refused and leaves the first session in place.
    if (session_) {
        replyError(id, domain::helper, helperError::alreadyConfigured,
                   "The web view is already configured.");
        return;
    }
    const char* identifier =
        json_object_get_string_member_with_default(request, field::identifier, "");
    // Rejected before any part is made, so a bad identifier leaves the helper unconfigured and a
    // later configure can still succeed.
    if (!isDataStoreIdentifier(identifier)) {
        replyError(id, domain::helper, helperError::notAnIdentifier,
                   "The data store identifier is not a UUID.");
        return;
    }
    session_ = std::make_unique<WebSession>(
        identifier, json_object_get_string_member_with_default(request, field::userAgent, ""),
        json_object_get_string_member_with_default(request, field::userScript, ""), end_);
    // All parts after the session take its view; the sign-in window also needs the host window, so
    // the host is made first.
    navigation_ = std::make_unique<Navigation>(session_->view());
    host_ = std::make_unique<HostWindow>(session_->view());
    signIn_ = std::make_unique<SignInWindow>(session_->view(), *host_);
    replyOk(id);
}

const char* Helper::currentPlacement() const {
    GtkWidget* view = GTK_WIDGET(session_->view());
    // A view with no parent is in neither window.
    if (!gtk_widget_get_parent(view)) return placement::none;
    GtkRoot* root = gtk_widget_get_root(view);
    // The sign-in window may not exist, so it is checked before its root is compared.
    if (signIn_->window() && root == GTK_ROOT(signIn_->window())) return placement::signIn;
    if (root == GTK_ROOT(host_->window())) return placement::host;
    return placement::none;
}

}  // namespace holdara::webview
