/*
 * Turns the page's signals, as JSON text, into PageSignals. Input that is too large, not JSON or
 * not an object gives nullopt; a key that is missing or of the wrong type leaves its field at the
 * default.
 */
#include "web/page_signals.h"

#include <simdjson.h>

#include <string_view>

#include "base/utf8_text.h"
#include "json/outside_json.h"
#include "web/fidelity_web.h"

namespace holdara {

namespace {

// The page decides what this value holds: anything larger is not ours.
constexpr qsizetype maxSignalsSize = 64 * 1024;

// A missing, non-numeric, zero, negative or NaN value gives 0, since NaN fails value > 0.
// Fractions are truncated and large values capped, e.g. 12.9 gives 12 and 3e20 gives 1e15.
qint64 count(simdjson::dom::object object, std::string_view key) {
    double value = 0;
    if (object[key].get_double().get(value) || !(value > 0)) return 0;
    return value < 1e15 ? qint64(value) : qint64(1e15);
}

}  // namespace

std::optional<PageSignals> PageSignals::decode(const QByteArray& json) {
    if (json.size() > maxSignalsSize) return std::nullopt;
    simdjson::dom::parser parser;
    json::Element root;
    if (json::parseOutside(parser, std::string_view(json.constData(), size_t(json.size())))
            .get(root)) {
        return std::nullopt;
    }
    simdjson::dom::object object;
    if (root.get_object().get(object)) return std::nullopt;
    PageSignals signals;
    std::string_view href;
    bool flag = false;
    // get() returns an error code, so a false result means the key is there with the asked type.
    if (!object["href"].get_string().get(href)) {
        signals.signInPage = FidelityWeb::isSignInPage(toQString(href));
    }
    // A password field marks a sign-in page even when href did not; a false one keeps href's
    // verdict.
    if (!object["hasPassword"].get_bool().get(flag) && flag) signals.signInPage = true;
    if (!object["complete"].get_bool().get(flag)) signals.documentComplete = flag;
    if (!object["readBefore"].get_bool().get(flag)) signals.openedBefore = flag;
    signals.requestsInFlight = int(qMin<qint64>(count(object, "inFlight"), 1 << 30));
    signals.answers = count(object, "answers");
    signals.positionAnswers = count(object, "positionAnswers");
    signals.deniedAnswers = count(object, "denied");
    signals.quiet = std::chrono::milliseconds(count(object, "quietMs"));
    if (!object["timersWatched"].get_bool().get(flag)) signals.timersWatched = flag;
    double next = -1;
    // 0 stays a due timer; a negative or absent value leaves nextTimer empty, read as none
    // pending.
    if (!object["nextTimerMs"].get_double().get(next) && next >= 0) {
        signals.nextTimer = std::chrono::milliseconds(count(object, "nextTimerMs"));
    }
    return signals;
}

}  // namespace holdara
