#pragma once

#include <chrono>

#include "web/page_signals.h"

namespace holdara {

enum class PageSettleState {
    loading,   // wait on
    settled,   // the page's data is in
    signIn,    // the sign-in page, or the site refused the portfolio: nothing more will come
    timedOut,  // the longest wait has passed; read what there is
};

// When the wait for a freshly opened page's data ends: once the answers that
// hold positions are in, the document is complete, no request is in flight
// and no answer has come for `quiet`; at once on the sign-in page, and once
// a loaded page's portfolio answers were all refused; and never later than
// `limit` after the wait began.
//
// A page whose timers and animation frames the hook watches settles after
// `idleQuiet` already when none of them is due before `quiet` would have
// passed: a page asks for more only from one of them or from an answer, so
// the rest of `quiet` could bring nothing new.
struct PageSettleRule {
    std::chrono::milliseconds quiet{750};
    std::chrono::milliseconds limit{6000};
    std::chrono::milliseconds idleQuiet{150};

    // `elapsed`: since the wait began, on the caller's clock.
    PageSettleState operator()(const PageSignals& page, std::chrono::milliseconds elapsed) const;

private:
    bool quietEnough(const PageSignals& page) const;
};

}  // namespace holdara
