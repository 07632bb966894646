/*
 * Describes how a broker client error becomes text. A 401 gets a fixed message. Other statuses
 * show the status number and the response body with its line breaks flattened, cut to 180
 * characters. logText drops the body, while responseText keeps it whole.
 */
#include "publicapi/public_client_error.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

TEST(PublicClientError, Descriptions) {
    EXPECT_EQ(PublicClientError::http(401, QStringLiteral("anything")).description(),
              "Public.com rejected the API secret.");
    // Each CR, LF or CRLF becomes one space, so the trailing newline leaves a trailing space.
    EXPECT_EQ(
        PublicClientError::http(503, QStringLiteral("down\r\nfor\rmaintenance\n")).description(),
        "Public.com HTTP 503: down for maintenance ");
    EXPECT_EQ(PublicClientError::http(404, {}).description(), "Public.com HTTP 404: ");
    EXPECT_EQ(PublicClientError::noAccounts().description(),
              "No Public.com accounts on this API key.");
}

// For an HTTP error, logText keeps only the status line; for an error with no body, it equals the
// description.
TEST(PublicClientError, LogTextLeavesTheAnswerOut) {
    // An error page can echo the request, secret included.
    const auto echoed = PublicClientError::http(400, QStringLiteral("bad secret s3cr3t-value"));
    EXPECT_TRUE(echoed.description().contains(QLatin1String("s3cr3t-value")));
    EXPECT_EQ(echoed.logText(), "Public.com HTTP 400");
    EXPECT_EQ(PublicClientError::noAccounts().logText(),
              PublicClientError::noAccounts().description());
}

TEST(PublicClientError, LongBodiesAreCutToOneHundredEightyCharacters) {
    QString page;
    // Builds a body of numbered lines longer than 500 characters, so the 180-character cut lands
    // in the middle of the text.
    for (int line = 0; page.size() < 500; ++line) page += QStringLiteral("line %1\n").arg(line);
    const auto error = PublicClientError::http(500, page);
    const QString prefix = QStringLiteral("Public.com HTTP 500: ");
    // Newlines are turned into spaces before the cut, and responseText still returns the body
    // untouched.
    EXPECT_EQ(error.description(), prefix + QString(page).replace(u'\n', u' ').left(180));
    EXPECT_EQ(error.responseText(), page);
}

TEST(PublicClientError, CutNeverSplitsACharacter) {
    // 179 letters, then a character outside the basic plane.
    const QString text = QString(179, u'a') + QString::fromUtf8("\U0001F600") + "tail";
    const QString description = PublicClientError::http(500, text).description();
    EXPECT_TRUE(description.endsWith(QString::fromUtf8("a\U0001F600")));
}

}  // namespace
}  // namespace holdara
