/*
 * Verifies the JSON form of a cached access token. expiresAt is stored as fractional seconds since
 * 2001-01-01 UTC, and decode refuses anything that lacks either key with its expected type.
 */
#include "publicapi/cached_token.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace holdara {
namespace {

TEST(CachedToken, ExpiryIsSecondsSinceTwoThousandOne) {
    // One minute forty seconds plus 500 ms gives 100.5, so the round trip keeps the milliseconds.
    const CachedToken token{QStringLiteral("tok"),
                            QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40, 500), QTimeZone::utc())};
    EXPECT_EQ(token.encode(), R"({"accessToken":"tok","expiresAt":100.5})");
    EXPECT_EQ(CachedToken::decode(token.encode()), token);
}

TEST(CachedToken, DecodeNeedsBothKeysWithTheirTypes) {
    const auto decoded = CachedToken::decode(R"({"accessToken":"a","expiresAt":787000000})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->expiresAt,
              QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(787000000));
    // Missing keys, a number given as a string, an array root, non-JSON text and empty input all
    // decode to nothing.
    for (const char* bad :
         {R"({"accessToken":"a"})", R"({"expiresAt":1})", R"({"accessToken":1,"expiresAt":1})",
          R"({"accessToken":"a","expiresAt":"1"})", R"([])", "not json", ""}) {
        EXPECT_FALSE(CachedToken::decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace holdara
