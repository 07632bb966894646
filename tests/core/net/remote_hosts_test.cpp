/*
 * Checks that a remote base URL is accepted only for https, or for plain http to a loopback host,
 * and that environment overrides replace the built-in defaults only when accepted. The table runs
 * each URL through isAcceptableBase. The environment tests set variables through ScopedEnv
 * objects, which must stay alive across the fromEnvironment call, and compare the result with
 * defaults().
 */
#include "net/remote_hosts.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include "support/temp_env.h"

namespace holdara {
namespace {

TEST(RemoteHostsTest, AcceptsHttpsAndLoopbackHttpOnly) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://api.example.test", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.8.9.10", true},
        {"http://[::1]:99", true},
        {"http://localhost:1234", true},
        {"http://example.test", false},
        {"http://10.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"http://127.0.0.1.example.test", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteHosts::isAcceptableBase(QUrl(QString::fromUtf8(c.url))), c.accepted)
            << c.url;
    }
}

TEST(RemoteHostsTest, OverridesReplaceDefaultsAndRefusalsKeepThem) {
    test::ScopedEnv pub("HOLDARA_PUBLIC_API_BASE", "http://127.0.0.1:5000");
    // A refused override leaves only that base at its default; the other overrides still apply.
    test::ScopedEnv fid("HOLDARA_FIDELITY_BASE", "http://evil.example.test");
    // The list is split on commas, and the blanks around each entry are dropped.
    test::ScopedEnv charts("HOLDARA_CHART_BASES", "http://127.0.0.1:1, http://127.0.0.1:2");
    // An empty value counts as unset, so the download base keeps its built-in value.
    test::ScopedEnv download("HOLDARA_DOWNLOAD_BASE", "");
    const RemoteHosts hosts = RemoteHosts::fromEnvironment();
    const RemoteHosts defaults = RemoteHosts::defaults();
    EXPECT_EQ(hosts.publicApiBase, QUrl("http://127.0.0.1:5000"));
    EXPECT_EQ(hosts.fidelityBase, defaults.fidelityBase);
    EXPECT_EQ(hosts.chartBases,
              (QList<QUrl>{QUrl("http://127.0.0.1:1"), QUrl("http://127.0.0.1:2")}));
    EXPECT_EQ(hosts.downloadBase, QUrl("https://zelmor.com"));
}

TEST(RemoteHostsTest, OneRefusedChartBaseKeepsTheDefaultPair) {
    // Chart bases are taken all or nothing: one refused entry puts the whole list back to the
    // default pair.
    test::ScopedEnv charts("HOLDARA_CHART_BASES", "http://127.0.0.1:1,http://example.test");
    EXPECT_EQ(RemoteHosts::fromEnvironment().chartBases, RemoteHosts::defaults().chartBases);
}

}  // namespace
}  // namespace holdara
