/*
 * Decides from one reading of the page's signals and the time already waited whether the wait goes
 * on, ends with the data in, ends at sign-in or refusal, or runs out; sign-in wins even past the
 * limit.
 */
#include "web/page_settle.h"

namespace holdara {

bool PageSettleRule::quietEnough(const PageSignals& page) const {
    if (page.quiet >= quiet) return true;
    if (!page.timersWatched || page.quiet < idleQuiet) return false;
    // E.g. page quiet 200 ms with the next timer due in 600 ms: 800 > 750, so nothing can arrive
    // before quiet would end and the page settles; with no pending timer it settles at once.
    return !page.nextTimer || page.quiet + *page.nextTimer > quiet;
}

PageSettleState PageSettleRule::operator()(const PageSignals& page,
                                           std::chrono::milliseconds elapsed) const {
    if (page.signInPage) return PageSettleState::signIn;
    const bool loaded = page.documentComplete && page.requestsInFlight == 0;
    if (loaded && page.deniedAnswers > 0 && page.positionAnswers == 0) {
        return PageSettleState::signIn;
    }
    if (loaded && page.positionAnswers > 0 && quietEnough(page)) return PageSettleState::settled;
    if (elapsed >= limit) return PageSettleState::timedOut;
    return PageSettleState::loading;
}

}  // namespace holdara
