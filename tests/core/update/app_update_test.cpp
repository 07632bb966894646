/*
 * Runs the update check end to end against a simulated download server and a hostile peer, then
 * checks the status it returns, the errors it throws and the five settings keys it leaves behind.
 * The fixture points the temporary directory and the config home at a per-test folder, clears the
 * update keys before and after each test, and fixes the clock so the stored check time can be
 * compared exactly. The server's counters show whether the check read only the manifest, probed
 * the archive with HEAD, or downloaded it.
 */
#include "update/app_update.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include "base/clock.h"
#include "net/network.h"
#include "store/shared_folder.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"
#include "support/temp_env.h"
#include "update/app_update_error.h"

namespace holdara {
namespace {

using test::runTask;
using test::SimProcess;

// Every settings key the check may write; clearKeys and allKeys walk this list, so a key missing
// here is neither cleared between tests nor compared.
const QStringList updateKeys{"update.lastCheckedAt", "update.lastRemoteVersion",
                             "update.lastRemoteBuild", "update.lastETag", "update.lastModified"};

class AppUpdateSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        clearKeys();
        // Clock reads the fixture's now through this lambda, so the stored lastCheckedAt can be
        // compared with now exactly.
        Clock::setSource([this] { return now; });
    }
    void TearDown() override {
        Clock::setSource({});
        clearKeys();
    }

    // Removes and syncs the update keys so each test starts with none stored; a test may also call
    // it between two simulated servers.
    static void clearKeys() {
        auto settings = openAppSettings();
        for (const QString& key : updateKeys) settings->remove(key);
        settings->sync();
    }
    // Opens a fresh settings object on each call; an absent key gives an invalid QVariant, which
    // the tests use to mean "never written".
    static QVariant stored(const QString& key) { return openAppSettings()->value(key); }
    static void store(const QString& key, const QVariant& value) {
        auto settings = openAppSettings();
        settings->setValue(key, value);
        settings->sync();
    }
    // Snapshot of all update keys, with absent ones as invalid QVariants, so two snapshots compare
    // equal only when no key was added, removed or changed.
    static QMap<QString, QVariant> allKeys() {
        QMap<QString, QVariant> map;
        for (const QString& key : updateKeys) map.insert(key, stored(key));
        return map;
    }

    // A Site with only the base URL set keeps the default timeouts that DefaultTimeouts pins: 8,
    // 12 and 60 seconds.
    static AppUpdate::Site site(const SimProcess& sim) { return AppUpdate::Site{sim.baseUrl()}; }
    AppUpdateStatus check(const SimProcess& sim) { return runTask(AppUpdate::check(site(sim))); }
    // Reads one named counter from the simulated server's download statistics; a counter the
    // server never reported reads as 0.
    static int counter(const SimProcess& sim, const char* name) {
        return test::simStats(sim.baseUrl(), "download").value(name).toInt();
    }
    // Lists the update's leftover download folders in the temporary directory that TMPDIR points
    // at, so tests can check that the check removes them.
    QStringList downloadDirs() const {
        return QDir(temp.path()).entryList({"Holdara-update-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), QTimeZone::utc());
    QTemporaryDir temp;
    // TMPDIR points at the per-test folder, so any download folder the check creates lands where
    // downloadDirs looks.
    test::ScopedEnv tmpdir{"TMPDIR", temp.path().toUtf8()};
    // Settings of their own when each test runs in its own process (ctest -j).
    test::ScopedEnv config{"XDG_CONFIG_HOME", temp.path().toUtf8() + "/config"};
};

// The default simulated server serves a manifest, so the check reports 1.6.0 (61) from the
// manifest alone: no HEAD probe, no archive download and no validators stored.
TEST_F(AppUpdateSim, ManifestGivesTheVersionWithoutTouchingTheArchive) {
    SimProcess sim;
    EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (61)"));
    EXPECT_EQ(stored("update.lastRemoteVersion"), "1.6.0");
    EXPECT_EQ(stored("update.lastRemoteBuild"), "61");
    EXPECT_EQ(stored("update.lastCheckedAt").toDateTime(), now);
    EXPECT_FALSE(stored("update.lastETag").isValid());
    EXPECT_EQ(counter(sim, "headRequests"), 0);
    EXPECT_EQ(counter(sim, "zipDownloads"), 0);
}

// A manifest without a build gives build 0, both in the message and in the stored build text.
TEST_F(AppUpdateSim, ManifestWithoutBuildReadsAsZero) {
    SimProcess sim({QStringLiteral("manifest-minimal")});
    EXPECT_EQ(check(sim).message(), "Version 1.5 (0) is available.");
    EXPECT_EQ(stored("update.lastRemoteBuild"), "0");
}

// The odd values do not stop the version from being read from the manifest, and the archive is
// never probed.
TEST_F(AppUpdateSim, ManifestWithValuesThatDoNotFitIsStillRead) {
    SimProcess sim({QStringLiteral("manifest-odd-values")});
    EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (61)"));
    EXPECT_EQ(counter(sim, "headRequests"), 0);
}

TEST_F(AppUpdateSim, SameVersionIsUpToDate) {
    SimProcess sim({QStringLiteral("manifest-current")});
    EXPECT_EQ(check(sim), AppUpdateStatus::upToDate());
}

// With no manifest, the check probes the archive with HEAD and downloads it only when neither
// stored validator matches. The first run downloads once, stores the ETag and the Last-Modified
// text, reads the version from the archive and leaves no download folder behind.
TEST_F(AppUpdateSim, FallbackDownloadsOnlyWhenTheArchiveChanged) {
    SimProcess sim({QStringLiteral("manifest-missing")});
    EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (61)"));
    EXPECT_EQ(counter(sim, "zipDownloads"), 1);
    // The stored ETag keeps the quotes the server sent around it.
    EXPECT_TRUE(stored("update.lastETag").toString().startsWith('"'));
    EXPECT_EQ(stored("update.lastModified"), "Tue, 15 Dec 2026 18:00:00 GMT");
    EXPECT_EQ(stored("update.lastRemoteVersion"), "1.6.0");
    EXPECT_TRUE(downloadDirs().isEmpty());

    // Same validators: the remembered version, no download.
    EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (61)"));
    // One HEAD per check: the first run probed and then downloaded, the second probed and stopped.
    EXPECT_EQ(counter(sim, "headRequests"), 2);
    EXPECT_EQ(counter(sim, "zipDownloads"), 1);

    // One validator suffices.
    store("update.lastETag", "\"something-else\"");
    check(sim);
    EXPECT_EQ(counter(sim, "zipDownloads"), 1);

    // Neither matches: inspected again, both validators stored anew.
    store("update.lastModified", "Mon, 01 Jan 2024 00:00:00 GMT");
    check(sim);
    EXPECT_EQ(counter(sim, "zipDownloads"), 2);
    EXPECT_NE(stored("update.lastETag"), "\"something-else\"");
    EXPECT_EQ(stored("update.lastModified"), "Tue, 15 Dec 2026 18:00:00 GMT");
    EXPECT_TRUE(downloadDirs().isEmpty());
}

// The remembered version needs both the stored version text and the stored build text; once the
// build is removed, the second check downloads again even though the validators still match.
TEST_F(AppUpdateSim, RememberedVersionNeedsBothTexts) {
    SimProcess sim({QStringLiteral("manifest-missing")});
    check(sim);
    auto settings = openAppSettings();
    settings->remove("update.lastRemoteBuild");
    settings->sync();
    check(sim);
    EXPECT_EQ(counter(sim, "zipDownloads"), 2);
}

// Each block has its own simulated server. clearKeys between the blocks drops the first block's
// remembered version and validators, so the second check cannot answer from them.
TEST_F(AppUpdateSim, PropertyListFormsAndMissingBuild) {
    {
        SimProcess sim({"manifest-missing", "archive-binary-plist"});
        EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (61)"));
    }
    clearKeys();
    {
        // An archive whose property list has no build reads as build 0, as a manifest without a
        // build does.
        SimProcess sim({"manifest-missing", "archive-no-build"});
        EXPECT_EQ(check(sim), AppUpdateStatus::available("1.6.0 (0)"));
        EXPECT_EQ(stored("update.lastRemoteBuild"), "0");
    }
}

// Each refused archive kind must throw invalidArchive naming the server's host, leave every seeded
// key exactly as it was (the old validators included) and leave no download folder. An accepted
// archive is reported with ADD_FAILURE rather than FAIL, so the loop still runs the remaining
// scenarios.
TEST_F(AppUpdateSim, RefusedArchivesChangeNoSetting) {
    for (const char* scenario : {"archive-foreign", "archive-traversal", "archive-absolute",
                                 "archive-symlink-escape", "archive-not-zip"}) {
        // Seeding all five keys with old values makes any write visible, because allKeys compares
        // them before and after the check.
        store("update.lastCheckedAt", now.addDays(-1));
        store("update.lastRemoteVersion", "1.5.0");
        store("update.lastRemoteBuild", "60");
        store("update.lastETag", "\"old\"");
        store("update.lastModified", "Mon, 01 Jan 2024 00:00:00 GMT");
        const auto before = allKeys();
        SimProcess sim({"manifest-missing", QString::fromLatin1(scenario)});
        try {
            check(sim);
            ADD_FAILURE() << scenario << ": accepted";
        } catch (const AppUpdateError& e) {
            EXPECT_EQ(e.kind(), AppUpdateError::Kind::invalidArchive);
            EXPECT_EQ(e.description(), "The download from 127.0.0.1 was not a Holdara app.");
        }
        EXPECT_EQ(allKeys(), before) << scenario;
        EXPECT_TRUE(downloadDirs().isEmpty()) << scenario;
    }
}

// A not-found answer to HEAD throws URLError with the standard bad-server-response description,
// downloads nothing and stores no key.
TEST_F(AppUpdateSim, HeadAnswerNotFoundIsABadServerResponse) {
    SimProcess sim({"manifest-missing", "archive-missing"});
    try {
        check(sim);
        FAIL() << "no error";
    } catch (const URLError& e) {
        EXPECT_EQ(e.kind(), URLError::Kind::badServerResponse);
        EXPECT_EQ(e.description(), URLError::badServerResponse().description());
    }
    EXPECT_EQ(counter(sim, "zipDownloads"), 0);
    for (const QString& key : updateKeys) EXPECT_FALSE(stored(key).isValid()) << key.toStdString();
}

// The 20-second runTask bound only keeps a missed timeout from hanging the test. lastCheckedAt
// stays unset because the check never completed.
TEST_F(AppUpdateSim, SilentSiteEndsWithTheTimeout) {
    SimProcess sim({QStringLiteral("download-silent")});
    AppUpdate::Site quick{sim.baseUrl(), std::chrono::milliseconds(300),
                          std::chrono::milliseconds(300), std::chrono::milliseconds(300)};
    try {
        runTask(AppUpdate::check(quick), std::chrono::seconds(20));
        FAIL() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_TRUE(e.isTimeout());
    }
    // The manifest's timeout is dropped; the probe's ends the check.
    EXPECT_EQ(counter(sim, "manifestRequests"), 1);
    EXPECT_EQ(counter(sim, "headRequests"), 1);
    EXPECT_FALSE(stored("update.lastCheckedAt").isValid());
}

// In every case the manifest step fails. In all but the last case the probe then gets 404 and the
// check throws URLError; the trickling probe must end in a timeout. Every case must finish within
// the two 500 ms timeouts plus two seconds of slack, request the archive path exactly once and
// store no key.
TEST_F(AppUpdateSim, HostileManifestCountsAsFailedAndHostileProbeEndsInTime) {
    using Answer = test::HostilePeer::Answer;
    const QByteArray manifestPath = "/downloads/latest/Holdara.json";
    const QByteArray zipPath = "/downloads/latest/Holdara.zip";
    const struct {
        const char* label;
        Answer manifest;
        Answer zip;
        bool timeout;
    } cases[] = {
        {"endless manifest", Answer::endless(), Answer::fixed("", 404), false},
        {"trickling manifest", Answer::trickle(std::chrono::milliseconds(50)),
         Answer::fixed("", 404), false},
        {"long version", Answer::fixed(R"({"version":")" + QByteArray(65, '9') + R"("})"),
         Answer::fixed("", 404), false},
        {"many parts", Answer::fixed(R"({"version":"1.1.1.1.1.1.1.1.1"})"), Answer::fixed("", 404),
         false},
        {"manifest redirected away",
         Answer::redirect(QUrl("http://127.0.0.2:9/downloads/latest/Holdara.json")),
         Answer::fixed("", 404), false},
        {"trickling probe", Answer::fixed("", 404), Answer::trickle(std::chrono::milliseconds(50)),
         true},
    };
    for (const auto& c : cases) {
        test::HostilePeer peer;
        peer.on(manifestPath, c.manifest);
        peer.on(zipPath, c.zip);
        // The probe's answer to HEAD is its headers: a trickle is one that never ends.
        AppUpdate::Site quick{peer.baseUrl(), std::chrono::milliseconds(500),
                              std::chrono::milliseconds(500), std::chrono::milliseconds(500)};
        QElapsedTimer clock;
        clock.start();
        try {
            runTask(AppUpdate::check(quick), std::chrono::seconds(10));
            ADD_FAILURE() << c.label << ": no error";
        } catch (const NetworkError& e) {
            // A network error is right only in the case marked timeout, and only when it is a
            // timeout.
            EXPECT_TRUE(c.timeout && e.isTimeout()) << c.label;
        } catch (const URLError&) {
            // The manifest failed, so the probe ran and found no archive.
            EXPECT_FALSE(c.timeout) << c.label;
        }
        // 500 + 500 + 2000 ms: the manifest timeout and the HEAD timeout, plus two seconds of
        // slack.
        EXPECT_LT(clock.elapsed(), 500 + 500 + 2000) << c.label;
        // Exactly one archive request per case: the probe ran even after the manifest failed, and
        // it was not repeated.
        EXPECT_EQ(peer.requests(zipPath), 1) << c.label;
        for (const QString& key : updateKeys) {
            EXPECT_FALSE(stored(key).isValid()) << c.label << " " << key.toStdString();
        }
    }
}

TEST(AppUpdateSite, DefaultTimeouts) {
    const AppUpdate::Site site;
    EXPECT_EQ(site.manifestTimeout, std::chrono::seconds(8));
    EXPECT_EQ(site.headTimeout, std::chrono::seconds(12));
    EXPECT_EQ(site.downloadTimeout, std::chrono::seconds(60));
}

// The label joins the build-time macros as the version, a space and the build in parentheses, for
// example 1.4.2 (57).
TEST(AppUpdateLabel, CurrentVersion) {
    EXPECT_EQ(AppUpdate::currentVersionLabel(),
              QStringLiteral(HOLDARA_VERSION " (" HOLDARA_BUILD ")"));
}

}  // namespace
}  // namespace holdara
