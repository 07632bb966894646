/*
 * Holds one request to the helper until it settles. The first call to succeed or fail wins, and
 * later calls return at once. An answer that carries an "error" object becomes a failure instead
 * of a success.
 */
#include "web/helper_request.h"

#include <string_view>

#include "base/utf8_text.h"
#include "web/helper_protocol.h"

namespace holdara {

void HelperRequest::succeed(std::shared_ptr<HelperLine> answer) {
    if (answered_.isDone()) return;
    // The line is kept together with root so that the parsed document root points into stays alive
    // for the caller.
    line = std::move(answer);
    root = line->root;
    simdjson::dom::object error;
    if (!root[protocol::field::error].get_object().get(error)) {
        std::string_view domain, message;
        int64_t code = 0;
        // A missing or ill-typed member falls back to an empty text or to code 0, so a malformed
        // error still fails the request.
        if (error[protocol::field::domain].get_string().get(domain)) domain = {};
        if (error[protocol::field::message].get_string().get(message)) message = {};
        if (error[protocol::field::code].get_int64().get(code)) code = 0;
        fail(WebViewError(toQString(domain), int(code), toQString(message)));
        return;
    }
    timer.stop();
    answered_.succeed();
}

void HelperRequest::fail(const WebViewError& error) {
    if (answered_.isDone()) return;
    timer.stop();
    answered_.fail(std::make_exception_ptr(error));
}

}  // namespace holdara
