#pragma once

// The words the application (HelperWebView) and the holdara-webview helper
// exchange: one JSON object per line each way. Requests are {"id":N,"op":...},
// replies {"id":N,"ok":true,...} or {"id":N,"error":{"domain","code","message"}},
// and events {"event":...}; the helper writes "id" or "event" first, so that
// a line can be judged by its head as it arrives. The helper is a plain GTK program, so this header
// holds only names and numbers and includes nothing.

namespace holdara::protocol {

namespace op {
inline constexpr char configure[] = "configure";
inline constexpr char load[] = "load";
inline constexpr char url[] = "url";
inline constexpr char evaluate[] = "evaluate";
inline constexpr char evaluateAsync[] = "evaluateAsync";
inline constexpr char cookies[] = "cookies";
inline constexpr char setCookie[] = "setCookie";
inline constexpr char clearWebsiteData[] = "clearWebsiteData";
inline constexpr char placement[] = "placement";
inline constexpr char attachToHost[] = "attachToHost";
inline constexpr char showSignIn[] = "showSignIn";
inline constexpr char setSaving[] = "setSaving";
inline constexpr char signInNotice[] = "signInNotice";
inline constexpr char closeSignIn[] = "closeSignIn";
}  // namespace op

// Sent by the helper unasked.
namespace event {
inline constexpr char signInSave[] = "signInSave";
inline constexpr char signInClosed[] = "signInClosed";
}  // namespace event

namespace field {
// The envelope of every line.
inline constexpr char id[] = "id";
inline constexpr char op[] = "op";
inline constexpr char ok[] = "ok";
inline constexpr char event[] = "event";
inline constexpr char error[] = "error";
inline constexpr char domain[] = "domain";  // also a cookie's domain
inline constexpr char code[] = "code";
inline constexpr char message[] = "message";
// configure
inline constexpr char identifier[] = "identifier";
inline constexpr char userAgent[] = "userAgent";
inline constexpr char userScript[] = "userScript";
// load and url; timeoutMs also evaluateAsync's
inline constexpr char url[] = "url";
inline constexpr char timeoutMs[] = "timeoutMs";
inline constexpr char cachePolicy[] = "cachePolicy";
inline constexpr char wait[] = "wait";
// evaluate and evaluateAsync
inline constexpr char script[] = "script";
inline constexpr char value[] = "value";  // also a cookie's value
// cookies and setCookie
inline constexpr char cookies[] = "cookies";
inline constexpr char name[] = "name";
inline constexpr char path[] = "path";
inline constexpr char secure[] = "secure";
inline constexpr char properties[] = "properties";
// placement, showSignIn, setSaving and signInNotice
inline constexpr char placement[] = "placement";
inline constexpr char windowTitle[] = "windowTitle";
inline constexpr char title[] = "title";
inline constexpr char caption[] = "caption";
inline constexpr char save[] = "save";
inline constexpr char saving[] = "saving";
inline constexpr char close[] = "close";
inline constexpr char signedIn[] = "signedIn";
inline constexpr char notice[] = "notice";
}  // namespace field

namespace cachePolicy {
inline constexpr char protocolDefault[] = "default";
inline constexpr char reloadIgnoringCache[] = "reloadIgnoringCache";
}  // namespace cachePolicy

namespace placement {
inline constexpr char host[] = "host";
inline constexpr char signIn[] = "signIn";
inline constexpr char none[] = "none";
}  // namespace placement

// A cookie's property dictionary: every value is text.
namespace cookieProperty {
inline constexpr char name[] = "Name";
inline constexpr char value[] = "Value";
inline constexpr char domain[] = "Domain";
inline constexpr char path[] = "Path";
inline constexpr char secure[] = "Secure";
inline constexpr char httpOnly[] = "HttpOnly";
inline constexpr char expires[] = "Expires";
inline constexpr char discard[] = "Discard";
inline constexpr char sameSite[] = "SameSite";
inline constexpr char version[] = "Version";
inline constexpr char yes[] = "TRUE";
inline constexpr char no[] = "FALSE";
}  // namespace cookieProperty

// Error domains of our own; the web engine's errors pass with the engine's domain.
namespace domain {
inline constexpr char helper[] = "holdara.webview";
inline constexpr char navigation[] = "holdara.navigation";
inline constexpr char cookie[] = "holdara.cookie";
}  // namespace domain

namespace helperError {
enum Code : int {
    lost = 1,  // stopped, never started or stopped answering
    alreadyConfigured = 3,
    notAnIdentifier = 4,
    notConfigured = 5,
    unknownOperation = 6,
    scriptTimedOut = 7,  // an evaluateAsync script outlasted its timeoutMs
};
}  // namespace helperError

namespace navigationError {
enum Code : int { cancelled = 1, notLoadedAnew = 2 };
inline constexpr char cancelledMessage[] = "The navigation was cancelled.";
inline constexpr char notLoadedAnewMessage[] = "The positions page did not load anew.";
}  // namespace navigationError

namespace cookieError {
enum Code : int { notACookie = 1, notAccepted = 2 };
}  // namespace cookieError

}  // namespace holdara::protocol
