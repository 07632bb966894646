/*
 * Tests version ordering. compareDotted orders dotted strings numerically, component by component,
 * and isNewer compares marketing versions first and builds second. The local version and the
 * download URLs come from build-time constants and a download host.
 */
#include "update/app_software_version.h"

#include <gtest/gtest.h>

#include "update/app_constants.h"

namespace holdara {
namespace {

// The table fixes how odd input compares. Missing trailing components count as 0, so 1.2 equals
// 1.2.0. An empty component is dropped, so 1..2 equals 1.2 and the empty string equals 0. A
// component with trailing letters or no digits reads as 0, so 1.2a equals 1.0. A leading sign is
// honoured, so -1 is below 0.
TEST(AppSoftwareVersion, CompareDotted) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.10", "1.9", 1},    {"1.9", "1.10", -1}, {"1.2", "1.2.0", 0}, {"1.2.0.0", "1.2", 0},
        {"1.2a", "1.0", 0},    {"1.2a", "1.1", -1}, {"1..2", "1.2", 0},  {"+2", "2", 0},
        {"-1", "0", -1},       {"", "0", 0},        {"", "0.0.1", -1},   {"2.0", "1.99.99", 1},
        {"1.4.2", "1.4.2", 0}, {"x.y", "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppSoftwareVersion::compareDotted(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

// The marketing version decides first, so 1.5 build 1 beats 1.4.9 build 99. Only when marketing
// versions compare equal, as 1.4.0 and 1.4 do, does the build decide. A numeric remote build beats
// a non-numeric local one, but not the reverse.
TEST(AppSoftwareVersion, IsNewer) {
    const struct {
        const char* remoteMarketing;
        const char* remoteBuild;
        const char* localMarketing;
        const char* localBuild;
        bool newer;
    } cases[] = {
        {"1.4.2", "58", "1.4.2", "57", true}, {"1.4.2", "57", "1.4.2", "57", false},
        {"1.4.2", "1", "1.4.2", "abc", true}, {"1.4.2", "abc", "1.4.2", "3", false},
        {"1.5", "1", "1.4.9", "99", true},    {"1.4", "99", "1.5", "1", false},
        {"1.4.0", "2", "1.4", "1", true},
    };
    for (const auto& c : cases) {
        const AppSoftwareVersion remote{c.remoteMarketing, c.remoteBuild, {}};
        const AppSoftwareVersion local{c.localMarketing, c.localBuild, {}};
        EXPECT_EQ(AppSoftwareVersion::isNewer(remote, local), c.newer)
            << c.remoteMarketing << " (" << c.remoteBuild << ") vs " << c.localMarketing << " ("
            << c.localBuild << ")";
    }
}

TEST(AppSoftwareVersion, LocalAndLabel) {
    // The local version is built from the HOLDARA_VERSION and HOLDARA_BUILD constants, paired with
    // the default latest zip URL.
    const AppSoftwareVersion local = AppSoftwareVersion::local();
    EXPECT_EQ(local.marketing, HOLDARA_VERSION);
    EXPECT_EQ(local.build, HOLDARA_BUILD);
    EXPECT_EQ(local.zipURL, AppConstants::latestZipURL());
    EXPECT_EQ((AppSoftwareVersion{"1.4.2", "57", {}}).label(), "1.4.2 (57)");
}

TEST(AppConstants, PathsOnTheDownloadHost) {
    const QUrl base(QStringLiteral("https://downloads.example.test"));
    EXPECT_EQ(AppConstants::latestVersionURL(base).toString(),
              "https://downloads.example.test/downloads/latest/Holdara.json");
    EXPECT_EQ(AppConstants::latestZipURL(base).toString(),
              "https://downloads.example.test/downloads/latest/Holdara.zip");
    EXPECT_EQ(AppConstants::productPageURL(base).toString(),
              "https://downloads.example.test/holdara");
    // Without a base the default download host is used; only its path is checked, since the host
    // is not fixed here.
    EXPECT_EQ(AppConstants::latestZipURL().path(), "/downloads/latest/Holdara.zip");
}

}  // namespace
}  // namespace holdara
