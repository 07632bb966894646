/*
 * Drives SessionNotices through sequences of health states for each broker kind and checks the
 * Step each update returns. It returns show when access is first lost, none while the loss lasts
 * or for a state that is no loss for that kind, and close when a later state shows access is back.
 * assume seeds the starting state without answering, so a loss carried over from an earlier run is
 * not shown again.
 */
#include "app/session_notices.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdara {
namespace {

using Step = SessionNotices::Step;
using enum HealthState;

// One state fed to update and the step it must answer with.
struct Seen {
    HealthState state;
    Step step;
};

TEST(SessionNoticesTest, AnnouncesEachLossOnceAndTakesItBackWhenAccessReturns) {
    // In the first row, sessionExpired shows once, and refreshing, needsSignIn or offline in
    // between neither close it nor show it again. current closes it, and a later expiry shows
    // anew. sourceChanged and stale also close an open notice.
    const struct {
        const char* name;
        BrokerKind broker;
        HealthState start;
        std::vector<Seen> seen;
    } cases[] = {
        {"Fidelity expires, is refreshed while expired, signs in again",
         BrokerKind::fidelity,
         current,
         {{refreshing, Step::none},
          {sessionExpired, Step::show},
          {refreshing, Step::none},
          {sessionExpired, Step::none},
          {refreshing, Step::none},
          {needsSignIn, Step::none},
          {offline, Step::none},
          {sessionExpired, Step::none},
          {refreshing, Step::none},
          {current, Step::close},
          {sessionExpired, Step::show}}},
        {"never signed in is no expiry",
         BrokerKind::fidelity,
         needsSignIn,
         {{refreshing, Step::none}, {needsSignIn, Step::none}, {current, Step::none}}},
        {"signed in again on a changed page, or with figures gone stale since",
         BrokerKind::fidelity,
         current,
         {{sessionExpired, Step::show},
          {sourceChanged, Step::close},
          {sessionExpired, Step::show},
          {stale, Step::close}}},
        {"an expiry kept from the last run was announced then",
         BrokerKind::fidelity,
         sessionExpired,
         {{refreshing, Step::none}, {sessionExpired, Step::none}, {current, Step::close}}},
        {"Fidelity has no secret to reject",
         BrokerKind::fidelity,
         current,
         {{secretRejected, Step::none}, {error, Step::none}, {throttled, Step::none}}},
        {"Public rejects its secret until a new one works",
         BrokerKind::publicBroker,
         current,
         {{secretRejected, Step::show},
          {refreshing, Step::none},
          {secretRejected, Step::none},
          {current, Step::close}}},
        {"removing the rejected secret leaves Public as locked out",
         BrokerKind::publicBroker,
         current,
         {{secretRejected, Step::show}, {needsSecret, Step::none}, {throttled, Step::none}}},
        {"Public has no session to expire",
         BrokerKind::publicBroker,
         current,
         {{sessionExpired, Step::none}, {needsSecret, Step::none}}},
    };
    for (const auto& c : cases) {
        SessionNotices notices;
        // Seeding with sessionExpired makes the next expiry count as already shown; seeding with
        // needsSignIn means a later current has nothing to close.
        notices.assume(c.broker, c.start);
        int index = 0;
        for (const Seen& seen : c.seen) {
            // For the session kind, secretRejected shows nothing, and for the secret kind
            // sessionExpired shows nothing; needsSecret after a rejection neither closes nor
            // reshows the notice.
            EXPECT_EQ(notices.update(c.broker, seen.state), seen.step)
                << c.name << ", step " << index << ": " << rawValue(seen.state);
            ++index;
        }
    }
}

// Closing the secret kind's notice leaves the session kind's notice open, so a repeated expiry for
// it still answers none until current closes it.
TEST(SessionNoticesTest, EachBrokerIsOnItsOwn) {
    SessionNotices notices;
    EXPECT_EQ(notices.update(BrokerKind::fidelity, sessionExpired), Step::show);
    EXPECT_EQ(notices.update(BrokerKind::publicBroker, secretRejected), Step::show);
    EXPECT_EQ(notices.update(BrokerKind::publicBroker, current), Step::close);
    EXPECT_EQ(notices.update(BrokerKind::fidelity, sessionExpired), Step::none);
    EXPECT_EQ(notices.update(BrokerKind::fidelity, current), Step::close);
}

}  // namespace
}  // namespace holdara
