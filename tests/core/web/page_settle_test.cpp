/*
 * Tests PageSettleRule, which takes the page's signals and the time since the wait began and says
 * whether the page is loading, settled, at sign-in or past its bound. Timeline describes a page
 * over time and yields its PageSignals at any moment. waitFor polls the rule on a 50 ms clock, so
 * each case is checked by the moment and state at which the wait ends.
 */
#include "web/page_settle.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdara {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A page over time: when its answers arrive (negative: before the wait began),
// which of them hold positions, how long it has requests in flight, and, where
// the hook watches them, its pending timers.
struct Timeline {
    struct Answer {
        milliseconds at;
        bool positions;
    };
    // Pending from `setAt` until `firedAt`; a throttled page fires it after `dueAt`.
    struct Timer {
        milliseconds setAt;
        milliseconds dueAt;
        milliseconds firedAt;
    };
    std::vector<Answer> answers;
    std::vector<std::pair<milliseconds, milliseconds>> inFlight;  // from, until
    milliseconds completeAt{0};
    bool signIn = false;
    int refused = 0;  // of the answers without positions, how many were 401 or 403
    // Left false, the cases settle only after the rule's longer quiet.
    bool timersWatched = false;
    std::vector<Timer> timers;

    PageSignals at(milliseconds now) const {
        PageSignals page;
        page.signInPage = signIn;
        page.documentComplete = now >= completeAt;
        // Starting an hour back gives a page with no answers a long quiet, so the quiet alone
        // never holds such a page.
        milliseconds last{-3600'000};  // the page's start, long before
        for (const Answer& answer : answers) {
            if (answer.at > now) continue;
            ++page.answers;
            if (answer.positions) ++page.positionAnswers;
            // The first `refused` answers without positions count as denied; later ones count as
            // plain answers.
            if (!answer.positions && page.deniedAnswers < refused) ++page.deniedAnswers;
            last = std::max(last, answer.at);
        }
        page.quiet = now - last;
        for (const auto& [from, until] : inFlight)
            page.requestsInFlight += from <= now && now < until;
        page.timersWatched = timersWatched;
        for (const Timer& timer : timers) {
            // A timer is pending from setAt until firedAt. Once past its due time it counts as due
            // now, so next is clamped to 0.
            if (now < timer.setAt || now >= timer.firedAt) continue;
            const milliseconds next = std::max(0ms, timer.dueAt - now);
            // value_or(next) seeds the minimum with the first pending timer; nextTimer stays empty
            // when none is pending.
            page.nextTimer = std::min(page.nextTimer.value_or(next), next);
        }
        return page;
    }
};

struct Ending {
    milliseconds at;
    PageSettleState state;
    bool operator==(const Ending&) const = default;
};

// Looks at the page every 50 ms from the wait's start, as the engine does,
// with the clock in the test's hand.
Ending waitFor(const Timeline& page, const PageSettleRule& rule) {
    // The loop ends only when the rule leaves loading, which every case here does by its bound.
    for (milliseconds now{0};; now += 50ms) {
        const PageSettleState state = rule(page.at(now), now);
        if (state != PageSettleState::loading) return {now, state};
    }
}

TEST(PageSettleRule, EndsWhenThePagesDataHasSettled) {
    using enum PageSettleState;
    // The first value is the quiet needed after the last answer, the second the bound on the wait.
    // With a positions answer at 150 ms and nothing in flight, the wait ends at 150 + 750 = 900
    // ms.
    const PageSettleRule afterLoad{750ms, 6000ms};
    // For an open page, an answer 200 ms before the wait began gives 750 ms of quiet at 550 ms. A
    // request in flight from -500 ms to 5000 ms runs the wait out at 1200 ms.
    const PageSettleRule openPage{750ms, 1200ms};
    // Two refused answers, with requests in flight until 300 ms, end as sign-in at 300 ms, which
    // is when the last request ends. One refusal beside a positions answer settles as usual at 200
    // + 750 = 950 ms.
    const struct {
        const char* name;
        Timeline page;
        PageSettleRule rule;
        Ending ending;
    } cases[] = {
        {"answers at once",
         {{{100ms, false}, {150ms, true}}, {{0ms, 150ms}}},
         afterLoad,
         {900ms, settled}},
        // Gaps of up to 700 ms with nothing in flight, the last answer at 3 s.
        {"answers spread over 3 s",
         {{{500ms, false}, {1000ms, true}, {1700ms, false}, {2300ms, true}, {3000ms, false}},
          {{0ms, 500ms}, {800ms, 1000ms}, {1400ms, 1700ms}, {2000ms, 2300ms}, {2900ms, 3000ms}}},
         afterLoad,
         {3750ms, settled}},
        {"holdings in three answers, the last at 4 s",
         {{{100ms, false}, {1300ms, true}, {2600ms, true}, {4000ms, true}},
          {{0ms, 100ms}, {300ms, 1300ms}, {1500ms, 2600ms}, {2800ms, 4000ms}}},
         afterLoad,
         {4750ms, settled}},
        {"a positions answer at 4.5 s",
         {{{100ms, false}, {4500ms, true}}, {{4000ms, 4500ms}}},
         afterLoad,
         {5250ms, settled}},
        {"a positions answer at 5.5 s: read at the bound, with it",
         {{{100ms, false}, {5500ms, true}}},
         afterLoad,
         {6000ms, timedOut}},
        {"no answer at all", {}, afterLoad, {6000ms, timedOut}},
        {"only answers without positions",
         {{{100ms, false}, {200ms, false}}},
         afterLoad,
         {6000ms, timedOut}},
        {"a request that never ends",
         {{{100ms, true}}, {{0ms, 60'000ms}}},
         afterLoad,
         {6000ms, timedOut}},
        {"the document completes after its answers",
         {{{100ms, true}}, {}, 2000ms},
         afterLoad,
         {2000ms, settled}},
        {"the page redirects to sign-in", {.signIn = true}, afterLoad, {0ms, signIn}},
        {"the site refuses the portfolio answers",
         {{{100ms, false}, {300ms, false}}, {{0ms, 100ms}, {0ms, 300ms}}, 0ms, false, 2},
         afterLoad,
         {300ms, signIn}},
        {"one refusal beside answers with positions",
         {{{100ms, false}, {200ms, true}}, {{0ms, 200ms}}, 0ms, false, 1},
         afterLoad,
         {950ms, settled}},
        {"an open page that settled long ago", {{{-60'000ms, true}}}, openPage, {0ms, settled}},
        {"an open page that has just had an answer",
         {{{-200ms, true}}},
         openPage,
         {550ms, settled}},
        {"an open page still loading",
         {{{-200ms, false}}, {{-500ms, 5000ms}}},
         openPage,
         {1200ms, timedOut}},
    };
    // A positions answer at 5.5 s has only 500 ms of quiet at the 6 s bound, so that wait times
    // out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = waitFor(c.page, c.rule);
        EXPECT_EQ(ending.at.count(), c.ending.at.count());
        EXPECT_EQ(ending.state, c.ending.state);
    }
}

// Where the hook watches the page's timers, the wait ends a short quiet after
// the last answer, unless a request is in flight or a timer is due before the
// long quiet would have passed: the page may still ask for more.
TEST(PageSettleRule, AWatchedPageSettlesSoonerWithoutLosingAnAnswer) {
    using enum PageSettleState;
    // The third value is the short quiet used while timers are watched: answers at 100 and 150 ms
    // settle at 150 + 150 = 300 ms.
    const PageSettleRule rule{750ms, 6000ms, 150ms};
    // A timer set at 400 ms and due at 600 ms holds the wait at 550 ms, when 150 ms of quiet has
    // passed, because 150 + 50 ms is within the 750 ms long quiet. The request that follows runs
    // to 1100 ms, so the wait settles at 1250 ms.
    const struct {
        const char* name;
        Timeline page;
        Ending ending;
    } cases[] = {
        {"answers back to back, nothing pending",
         {.answers = {{100ms, false}, {150ms, true}},
          .inFlight = {{0ms, 150ms}},
          .timersWatched = true},
         {300ms, settled}},
        {"an answer still in flight",
         {.answers = {{100ms, true}, {2000ms, true}},
          .inFlight = {{0ms, 100ms}, {0ms, 2000ms}},
          .timersWatched = true},
         {2150ms, settled}},
        {"a request the page makes after a pause of 200 ms",
         {.answers = {{100ms, false}, {400ms, true}, {1100ms, true}},
          .inFlight = {{0ms, 100ms}, {100ms, 400ms}, {600ms, 1100ms}},
          .timersWatched = true,
          .timers = {{400ms, 600ms, 600ms}}},
         {1250ms, settled}},
        {"holdings in three answers with pauses between them, the last at 4 s",
         {.answers = {{100ms, false}, {1300ms, true}, {2600ms, true}, {4000ms, true}},
          .inFlight = {{0ms, 100ms}, {300ms, 1300ms}, {1500ms, 2600ms}, {2800ms, 4000ms}},
          .timersWatched = true,
          .timers = {{100ms, 300ms, 300ms}, {1300ms, 1500ms, 1500ms}, {2600ms, 2800ms, 2800ms}}},
         {4150ms, settled}},
        {"a timer due just before the long quiet would pass",
         {.answers = {{150ms, true}}, .timersWatched = true, .timers = {{150ms, 850ms, 850ms}}},
         {850ms, settled}},
        {"a timer due only after the long quiet would pass",
         {.answers = {{150ms, true}},
          .timersWatched = true,
          .timers = {{150ms, 30'000ms, 30'000ms}}},
         {300ms, settled}},
        {"an overdue timer holds the wait no longer than the long quiet",
         {.answers = {{100ms, true}}, .timersWatched = true, .timers = {{100ms, 300ms, 9000ms}}},
         {850ms, settled}},
        {"the document completes after its answers",
         {.answers = {{100ms, true}}, .completeAt = 2000ms, .timersWatched = true},
         {2000ms, settled}},
        {"the site refuses the portfolio answers",
         {.answers = {{100ms, false}},
          .inFlight = {{0ms, 100ms}},
          .refused = 1,
          .timersWatched = true,
          .timers = {{100ms, 5000ms, 5000ms}}},
         {100ms, signIn}},
        {"a late answer at 5.5 s, a request in flight until then",
         {.answers = {{100ms, false}, {5500ms, true}},
          .inFlight = {{0ms, 100ms}, {200ms, 5500ms}},
          .timersWatched = true},
         {5650ms, settled}},
        {"a request that never ends",
         {.answers = {{100ms, true}}, .inFlight = {{0ms, 60'000ms}}, .timersWatched = true},
         {6000ms, timedOut}},
    };
    // An overdue timer counts as due at once, but it holds the wait only until the long quiet
    // passes: 850 ms for an answer at 100 ms, though the timer fires at 9 s. A refusal ends the
    // wait as sign-in even with a timer pending.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = waitFor(c.page, rule);
        EXPECT_EQ(ending.at.count(), c.ending.at.count());
        EXPECT_EQ(ending.state, c.ending.state);
    }
}

// Each threshold is inclusive: a quiet equal to the long or short quiet settles, and a wait that
// reaches the bound times out.
TEST(PageSettleRule, BoundariesCountAsReached) {
    const PageSettleRule rule{750ms, 6000ms};
    PageSignals page;
    page.documentComplete = true;
    page.positionAnswers = 1;
    page.quiet = 749ms;
    EXPECT_EQ(rule(page, 0ms), PageSettleState::loading);
    page.quiet = 750ms;
    EXPECT_EQ(rule(page, 0ms), PageSettleState::settled);
    // Settled data at the bound is reported as settled, not as a wait that ran out.
    EXPECT_EQ(rule(page, 6000ms), PageSettleState::settled);
    // With no quiet nothing can settle, so only the bound ends the wait.
    page.quiet = 0ms;
    EXPECT_EQ(rule(page, 5999ms), PageSettleState::loading);
    EXPECT_EQ(rule(page, 6000ms), PageSettleState::timedOut);

    page.timersWatched = true;
    page.quiet = 149ms;
    EXPECT_EQ(rule(page, 0ms), PageSettleState::loading);
    page.quiet = 150ms;
    EXPECT_EQ(rule(page, 0ms), PageSettleState::settled);
    // A timer due the moment the long quiet passes may still ask for more.
    page.nextTimer = 600ms;
    // A pending timer holds the wait while quiet plus its delay stays within the long quiet: 150 +
    // 600 = 750 holds, and 150 + 601 = 751 does not.
    EXPECT_EQ(rule(page, 0ms), PageSettleState::loading);
    page.nextTimer = 601ms;
    EXPECT_EQ(rule(page, 0ms), PageSettleState::settled);
}

}  // namespace
}  // namespace holdara
