#pragma once

#include <QtGlobal>
#include <string_view>

namespace holdara {

// What the first bytes of one of the helper's lines say it is. The helper
// writes every answer as {"id":N,... and every event as {"event":...; a line
// that starts otherwise is no part of the protocol. Judged as the bytes
// arrive, so that what nobody asked for is dropped, never held.
struct HelperLineHead {
    enum class Kind { undecided, answer, event, unwanted };

    // No head needs more bytes than this to be judged.
    static constexpr qsizetype decisiveSize = 32;

    Kind kind = Kind::undecided;
    qint64 id = 0;  // an answer's request

    // The judgement of a line's first `head.size()` bytes; undecided while
    // they are too few.
    static HelperLineHead judge(std::string_view head);
};

}  // namespace holdara
