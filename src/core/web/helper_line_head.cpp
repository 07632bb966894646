/*
 * Classifies the first bytes of a helper line before the whole line has come in: as an event, an
 * answer with its id, unwanted, or undecided while more bytes could still change the verdict.
 */
#include "web/helper_line_head.h"

#include <algorithm>
#include <string>

#include "web/helper_protocol.h"

namespace holdara {

namespace {

// The text is exact, with no spaces, so a line with whitespace after its brace does not match.
std::string memberStart(const char* name) {
    return std::string("{\"") + name + "\":";
}

// Whether `head` starts with `prefix`, or could once more bytes come.
enum class Match { no, partly, whole };
// A head shorter than the prefix that agrees so far gives partly; a head that differs anywhere in
// the shared length gives no.
Match matchStart(std::string_view head, std::string_view prefix) {
    const size_t compared = std::min(head.size(), prefix.size());
    if (head.substr(0, compared) != prefix.substr(0, compared)) return Match::no;
    return compared < prefix.size() ? Match::partly : Match::whole;
}

// An identifier has at most this many digits (the app counts from 1).
constexpr size_t maxIdDigits = 18;

}  // namespace

HelperLineHead HelperLineHead::judge(std::string_view head) {
    const std::string eventStart = memberStart(protocol::field::event);
    switch (matchStart(head, eventStart)) {
        case Match::whole:
            return {Kind::event};
        case Match::partly:
            return {};
        case Match::no:
            break;
    }
    const std::string idStart = memberStart(protocol::field::id);
    switch (matchStart(head, idStart)) {
        case Match::no:
            return {Kind::unwanted};
        case Match::partly:
            return {};
        case Match::whole:
            break;
    }
    qint64 id = 0;
    size_t at = idStart.size();
    // For example, 42 followed by a comma or a closing brace after the id prefix gives an answer
    // with id 42.
    for (; at < head.size() && head[at] >= '0' && head[at] <= '9'; ++at) {
        // A 19th digit makes the line unwanted, which keeps id below 10^18 and inside qint64.
        if (at - idStart.size() == maxIdDigits) return {Kind::unwanted};
        id = id * 10 + (head[at] - '0');
    }
    // The digits reach the end of the head, so more digits may follow.
    if (at == head.size()) return {};
    // No digits at all, or a '-' or another character after them, is unwanted.
    if (at == idStart.size() || (head[at] != ',' && head[at] != '}')) return {Kind::unwanted};
    return {Kind::answer, id};
}

}  // namespace holdara
