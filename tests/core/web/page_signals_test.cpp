/*
 * Tests PageSignals::decode, which turns the JSON object the page's hook reports into PageSignals.
 * It yields nothing for input that is not a JSON object or is too large.
 */
#include "web/page_signals.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

using namespace std::chrono_literals;

TEST(PageSignals, DecodesWhatThePageTells) {
    const auto page = PageSignals::decode(
        R"({"href":"https://broker.test/ftgw/digital/portfolio/positions","hasPassword":false,)"
        R"("complete":true,"inFlight":2,"answers":7,"positionAnswers":3,"denied":1,)"
        R"("readBefore":true,"quietMs":480})");
    // Some keys differ from their fields: readBefore becomes openedBefore, quietMs becomes quiet,
    // and denied becomes deniedAnswers.
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(page->signInPage);
    EXPECT_TRUE(page->documentComplete);
    EXPECT_EQ(page->requestsInFlight, 2);
    EXPECT_EQ(page->answers, 7);
    EXPECT_EQ(page->positionAnswers, 3);
    EXPECT_EQ(page->deniedAnswers, 1);
    EXPECT_TRUE(page->openedBefore);
    EXPECT_EQ(page->quiet, 480ms);
}

// -1 is how the page says no timer is pending; a page without the key has a
// hook that does not watch them.
TEST(PageSignals, DecodesThePagesTimers) {
    const struct {
        const char* json;
        bool watched;
        std::optional<std::chrono::milliseconds> next;
    } cases[] = {
        {R"({"timersWatched":true,"nextTimerMs":120})", true, 120ms},
        {R"({"timersWatched":true,"nextTimerMs":0})", true, 0ms},
        {R"({"timersWatched":true,"nextTimerMs":-1})", true, std::nullopt},
        {R"({"timersWatched":true})", true, std::nullopt},
        {R"({"timersWatched":"yes","nextTimerMs":"soon"})", false, std::nullopt},
        {R"({"nextTimerMs":40})", false, 40ms},
        {R"({})", false, std::nullopt},
    };
    // Only a JSON true sets timersWatched. nextTimerMs is read even when timersWatched is absent,
    // and a non-numeric value gives no timer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto page = PageSignals::decode(c.json);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->timersWatched, c.watched);
        EXPECT_EQ(page->nextTimer, c.next);
    }
}

TEST(PageSignals, SignInAndOddValues) {
    const struct {
        const char* json;
        bool decoded;
        bool signIn;
        int inFlight;
    } cases[] = {
        {R"({"href":"https://broker.test/prgw/digital/LOGIN/full-page"})", true, true, 0},
        {R"({"href":"https://broker.test/ftgw/digital/portfolio/positions","hasPassword":true})",
         true, true, 0},
        {R"({"inFlight":-3,"answers":"many"})", true, false, 0},
        {R"({"inFlight":1e300})", true, false, 1 << 30},
        {"null", false, false, 0},
        {R"(["href"])", false, false, 0},
        {"{not json", false, false, 0},
    };
    // A sign-in page is told either by a LOGIN path in href or by hasPassword being true. Negative
    // or non-numeric counts read as 0, and a huge count is capped at 1 << 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto page = PageSignals::decode(c.json);
        // null, an array and malformed text all fail to decode.
        ASSERT_EQ(page.has_value(), c.decoded);
        if (!page) continue;
        EXPECT_EQ(page->signInPage, c.signIn);
        EXPECT_EQ(page->requestsInFlight, c.inFlight);
        // A string such as "many" leaves answers at 0.
        EXPECT_EQ(page->answers, 0);
    }
    // The value is the page's to make: a large one is not the hook's.
    EXPECT_FALSE(PageSignals::decode("{\"href\":\"" + QByteArray(70'000, 'a') + "\"}"));
}

}  // namespace
}  // namespace holdara
