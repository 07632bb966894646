/*
 * Feeds manifest JSON texts to UpdateManifest::decode with a fixed archive URL and checks which
 * texts decode and what version, build and archive URL they give. The cases pin the bounds: a
 * version or build of up to 64 characters and a version of up to eight dot-separated parts decode.
 * One more character or part throws DecodingError, as do a numeric version, a missing version, a
 * relative url, a non-object and truncated JSON.
 */
#include "update/update_manifest.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace holdara {
namespace {

// The archive URL a manifest falls back to when it names none; every decoded version without a url
// carries this URL.
const QUrl latest(QStringLiteral("https://downloads.example.test/downloads/latest/Holdara.zip"));

TEST(UpdateManifest, DecodesOrFails) {
    const std::string longest(64, '1');
    const std::string tooLong(65, '1');
    const struct {
        std::string json;
        bool decodes;
        const char* marketing;
        const char* build;
    } cases[] = {
        {R"({"version":"1.6.0","build":"61","notes":"x"})", true, "1.6.0", "61"},
        {R"({"version":"1.5"})", true, "1.5", "0"},
        {R"({"version":")" + longest + R"("})", true, longest.c_str(), "0"},
        {R"({"version":"1.2.3.4.5.6.7.8","build":")" + longest + R"("})", true, "1.2.3.4.5.6.7.8",
         longest.c_str()},
        // Past the bounds: not a version of this application.
        {R"({"version":")" + tooLong + R"("})", false, "", ""},
        {R"({"version":"1.2.3.4.5.6.7.8.9"})", false, "", ""},
        {R"({"version":"1.6","build":")" + tooLong + R"("})", false, "", ""},
        {R"({"version":1.6})", false, "", ""},
        {R"({"build":"61"})", false, "", ""},
        {R"({"version":"1.6","url":"relative/Holdara.zip"})", false, "", ""},
        {R"(["1.6"])", false, "", ""},
        {R"({"version":"1.6")", false, "", ""},
    };
    for (const auto& c : cases) {
        if (!c.decodes) {
            EXPECT_THROW(UpdateManifest::decode(c.json, latest), DecodingError) << c.json;
            continue;
        }
        const AppSoftwareVersion version = UpdateManifest::decode(c.json, latest);
        EXPECT_EQ(version.marketing, QString::fromStdString(c.marketing)) << c.json;
        EXPECT_EQ(version.build, QString::fromStdString(c.build)) << c.json;
        EXPECT_EQ(version.zipURL, latest) << c.json;
    }
}

// An absolute url in the manifest replaces the fallback archive URL.
TEST(UpdateManifest, UrlOfTheVersion) {
    const auto version = UpdateManifest::decode(
        R"({"version":"2.0","url":"https://downloads.example.test/v/2.0.zip"})", latest);
    EXPECT_EQ(version.zipURL, QUrl("https://downloads.example.test/v/2.0.zip"));
}

}  // namespace
}  // namespace holdara
