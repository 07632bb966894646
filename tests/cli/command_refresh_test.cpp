/*
 * Tests the refresh command and what show prints afterwards, running the tool through CliProfile
 * against SimProcess with secrets written to a keyring that CleanKeyringTest resets. Public
 * refreshes with the stored secret. Fidelity refreshes with stored cookies and only in profiles
 * that call allowWebSession. A failed refresh must exit 1, say why on standard error and keep the
 * last positions and the time they were read, marking the snapshot's health with the cause. Wrong
 * broker arguments exit 2. The full-disk test checks that the shared settings file comes through
 * unchanged when writes fail for lack of space.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>

#include "base/clock.h"
#include "cli/cli_runner.h"
#include "model/snapshot_json.h"
#include "store/keyring_store.h"
#include "support/clean_keyring.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/sim_sign_in.h"
#include "support/sim_stats.h"
#include "support/small_disk.h"

namespace holdara {
namespace {

using Key = KeyringStore::Key;

// An empty subclass, so these tests get the keyring reset of CleanKeyringTest under their own
// fixture name.
class CommandRefreshKeyringTest : public test::CleanKeyringTest {};

// A failing show is only recorded by EXPECT_EQ; its output is still decoded, so later checks
// report what was actually printed.
PortfolioSnapshot shownJson(const test::CliProfile& profile, const char* broker) {
    const auto shown = profile.run({"show", broker, "--json"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QByteArray json = shown.out.toUtf8();
    return decodeSnapshot(std::string_view(json.constData(), size_t(json.size())));
}

// A loopback address where nothing listens: a connection there is refused.
QUrl refusingBase() {
    // Listening without a port makes Qt pick a free one. The server closes when it goes out of
    // scope on return, leaving that port with no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
}

// Tells the simulator to break the account now (a session lapsing, a page changing).
TEST_F(CommandRefreshKeyringTest, PublicRefreshSavesWhatShowPrints) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    // The stored Public secret is what refresh reads; no secret is passed on the command line.
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 0) << refreshed.err.toStdString();
    EXPECT_TRUE(refreshed.out.startsWith("Public (ok)")) << refreshed.out.toStdString();
    EXPECT_TRUE(QFile::exists(profile.groupPath() + "/positions-public.json"));
    // show reads back the saved file and must print exactly what refresh printed.
    EXPECT_EQ(profile.run({"show", "public"}).out, refreshed.out);
}

TEST_F(CommandRefreshKeyringTest, AFailedRefreshSaysWhyAndFailsTheCommand) {
    test::SimProcess sim({"public-secret-rejected"});
    test::CliProfile profile(sim.baseUrl());
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto refreshed = profile.run({"refresh", "public"});
    EXPECT_EQ(refreshed.exitCode, 1);
    EXPECT_TRUE(refreshed.out.startsWith("Public (error)")) << refreshed.out.toStdString();
    EXPECT_TRUE(refreshed.err.contains("Public.com rejected the API secret."))
        << refreshed.err.toStdString();
}

// This profile never calls allowWebSession, unlike the Fidelity tests below, so the command must
// refuse Fidelity and write no Fidelity file.
TEST_F(CommandRefreshKeyringTest, FidelityWithoutADisplaySaysSoAndTouchesNothing) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    KeyringSync::setData("demo-secret", Key::publicSecret);

    const auto fidelity = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(fidelity.exitCode, 1);
    EXPECT_TRUE(fidelity.err.contains("needs a display")) << fidelity.err.toStdString();
    EXPECT_TRUE(fidelity.out.isEmpty());
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));

    // All: Public still refreshes; the command reports the skipped broker.
    const auto all = profile.run({"refresh"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.out.startsWith("Public (ok)")) << all.out.toStdString();
    EXPECT_TRUE(all.err.contains("needs a display"));
    EXPECT_FALSE(QFile::exists(profile.groupPath() + "/positions-fidelity.json"));
}

TEST_F(CommandRefreshKeyringTest, FidelityRefreshUsesTheStoredSession) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    profile.allowWebSession();

    // Without cookies Fidelity reports needsSignIn and the command still exits 0, so a missing
    // sign-in does not count as a failure.
    const auto signedOut = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedOut.exitCode, 0) << signedOut.err.toStdString();
    EXPECT_TRUE(signedOut.out.startsWith("Fidelity (needsSignIn)")) << signedOut.out.toStdString();

    // Cookies from the simulator's sign-in make the next refresh read real positions, FXAIX among
    // them.
    KeyringSync::setData(test::signedInCookies(sim.baseUrl()), Key::fidelityCookies);
    const auto signedIn = profile.run({"refresh", "fidelity"});
    EXPECT_EQ(signedIn.exitCode, 0) << signedIn.err.toStdString();
    EXPECT_TRUE(signedIn.out.startsWith("Fidelity (ok)")) << signedIn.out.toStdString();
    EXPECT_TRUE(signedIn.out.contains("FXAIX")) << signedIn.out.toStdString();
    EXPECT_EQ(profile.run({"show", "fidelity"}).out, signedIn.out);
}

// A failed refresh keeps the figures and the time they were read, and says
// why in the health that show prints.
TEST_F(CommandRefreshKeyringTest, EachPublicFailureLeavesItsHealthOverTheKeptFigures) {
    // Each case is a simulator scenario or a refused connection, the health state it must produce
    // and, where the broker gives one, the retry delay. For example, public-rate-limited must give
    // throttled with a retry 120 seconds out.
    const struct {
        const char* name;
        QStringList scenarios;
        bool refused;
        HealthState state;
        std::optional<int> retryAfter;  // seconds, where the broker said
    } cases[] = {
        {"rate-limited", {"public-rate-limited"}, false, HealthState::throttled, 120},
        {"rate-limited, no time",
         {"public-rate-limited-no-retry-after"},
         false,
         HealthState::throttled,
         std::nullopt},
        {"unavailable", {"public-unavailable"}, false, HealthState::throttled, std::nullopt},
        {"secret refused",
         {"public-secret-rejected"},
         false,
         HealthState::secretRejected,
         std::nullopt},
        {"refused connection", {}, true, HealthState::offline, std::nullopt},
        {"server error", {"public-server-error"}, false, HealthState::error, std::nullopt},
    };
    const PortfolioSnapshot previous =
        test::snapshotOf(BrokerKind::publicBroker, {test::row("AAPL", 10, 100)}, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimProcess sim(c.scenarios);
        // The refused case points the profile at a dead port, so it never reaches the simulator.
        test::CliProfile profile(c.refused ? refusingBase() : sim.baseUrl());
        KeyringSync::setData("demo-secret", Key::publicSecret);
        // Removing the token means each case starts with a fresh token exchange.
        KeyringSync::remove(Key::publicToken);
        // The group folder may not exist yet; the earlier snapshot is written by hand before the
        // failing refresh.
        QDir().mkpath(profile.groupPath());
        QFile file(profile.groupPath() + "/positions-public.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeSnapshot(previous));
        file.close();

        // Going back one second lets a retry time stored in whole seconds still pass. With before
        // at 12:00:00 and a delay of 120, retryAt must fall between 12:02:00 and 12:02:05.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        EXPECT_EQ(profile.run({"refresh", "public"}).exitCode, 1);
        const PortfolioSnapshot shown = shownJson(profile, "public");
        ASSERT_TRUE(shown.health);
        EXPECT_EQ(shown.health->state, c.state);
        EXPECT_EQ(shown.health->valuesAsOf, previous.updatedAt);
        EXPECT_EQ(shown.positions, previous.positions);
        EXPECT_EQ(shown.totalValue, previous.totalValue);
        if (c.retryAfter) {
            ASSERT_TRUE(shown.health->retryAt);
            EXPECT_GE(*shown.health->retryAt, before.addSecs(*c.retryAfter));
            EXPECT_LE(*shown.health->retryAt, before.addSecs(*c.retryAfter + 5));
        }
        // Only throttled and offline carry a retry time; every other state must have none.
        const bool backsOff = c.state == HealthState::throttled || c.state == HealthState::offline;
        EXPECT_EQ(shown.health->retryAt.has_value(), backsOff);
        // A single account request shows that the throttled refresh did not retry on its own.
        if (!c.refused && c.state == HealthState::throttled) {
            EXPECT_EQ(test::simStats(sim.baseUrl(), "public")["accountRequests"].toInt(), 1);
        }
        // The table form must show the state's raw name after "Health ".
        const auto table = profile.run({"show", "public"});
        EXPECT_TRUE(
            table.out.contains(QStringLiteral("Health ") + QString::fromLatin1(rawValue(c.state))))
            << table.out.toStdString();
    }
}

// Each case first refreshes successfully, then breaks the simulator through the case's control
// path. The second refresh's exit code is not checked; only the kept figures and the new health
// are.
TEST_F(CommandRefreshKeyringTest, AnExpiredSessionAndAChangedPageKeepFidelitysFigures) {
    const struct {
        const char* name;
        const char* breakPath;
        HealthState state;
    } cases[] = {
        {"session lapses", "/sim/fidelity/lapse-sessions", HealthState::sessionExpired},
        {"page changes", "/sim/fidelity/change-page", HealthState::sourceChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimProcess sim;
        test::CliProfile profile(sim.baseUrl());
        profile.allowWebSession();
        KeyringSync::setData(test::signedInCookies(sim.baseUrl()), Key::fidelityCookies);
        ASSERT_EQ(profile.run({"refresh", "fidelity"}).exitCode, 0);
        const PortfolioSnapshot good = shownJson(profile, "fidelity");
        ASSERT_EQ(good.status, SnapshotStatus::ok);
        ASSERT_FALSE(good.positions.isEmpty());

        test::simControl(sim.baseUrl(), QLatin1String(c.breakPath));
        profile.run({"refresh", "fidelity"});
        const PortfolioSnapshot shown = shownJson(profile, "fidelity");
        ASSERT_TRUE(shown.health);
        EXPECT_EQ(shown.health->state, c.state);
        EXPECT_EQ(shown.health->valuesAsOf, good.updatedAt);
        EXPECT_EQ(shown.positions, good.positions);
    }
}

// An unknown broker and two brokers at once are both usage errors, exit 2.
TEST_F(CommandRefreshKeyringTest, UnknownBrokerIsAUsageError) {
    test::SimProcess sim;
    test::CliProfile profile(sim.baseUrl());
    EXPECT_EQ(profile.run({"refresh", "schwab"}).exitCode, 2);
    EXPECT_EQ(profile.run({"refresh", "public", "fidelity"}).exitCode, 2);
}

// The shared folder on a really full disk: room for a snapshot perhaps, never
// for the settings. The shared settings are never emptied or cut, and the
// command fails saying why.
TEST_F(CommandRefreshKeyringTest, AFullDiskKeepsTheSharedSettingsAndFailsTheCommand) {
    test::SimProcess sim;
    KeyringSync::setData("demo-secret", Key::publicSecret);
    // Each pass leaves 0, 4, 8 or 12 KB free on a 128 KiB disk mounted over the group folder.
    for (const int freeKb : {0, 4, 8, 12}) {
        SCOPED_TRACE("KB free: " + std::to_string(freeKb));
        test::CliProfile profile(sim.baseUrl());
        test::SmallDisk disk(profile.groupPath(), 128 * 1024);
        ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
        const QString settingsPath = profile.groupPath() + "/shared-defaults.ini";
        {
            QSettings stored(settingsPath, QSettings::IniFormat);
            stored.setValue("privacyMode", "amounts");
            stored.setValue("panelFontScale", 1.2);
            // A 16 KiB value makes the settings file larger than the 12 KB or less left free, so
            // rewriting it in full cannot fit.
            stored.setValue("fidelitySnapshotCopy", QString(16 * 1024, u'f'));
            stored.sync();
            ASSERT_EQ(stored.status(), QSettings::NoError);
        }
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // leaveFree fills the disk until only the given number of bytes is free; on failure the
        // message shows how much was free.
        ASSERT_TRUE(disk.leaveFree(freeKb * 1024)) << disk.freeBytes();

        const auto refreshed = profile.run({"refresh", "public"});
        EXPECT_EQ(refreshed.exitCode, 1) << refreshed.err.toStdString();
        // The command may fail on the snapshot or on the settings, depending on what fits; either
        // way the line starts with "Refresh failed:" and ends with the ENOSPC text.
        EXPECT_TRUE(refreshed.err.contains(
            QRegularExpression("^Refresh failed: Could not (write positions-public.json|save "
                               "the settings in shared-defaults.ini): No space left on device\\n",
                               QRegularExpression::MultilineOption)))
            << refreshed.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The settings file must be byte-for-byte what it was before the refresh.
        EXPECT_EQ(file.readAll(), before);
        file.close();
        const QString snapshotPath = profile.groupPath() + "/positions-public.json";
        // A snapshot may have fitted; if one exists, show must still read it.
        if (QFile::exists(snapshotPath)) {
            const auto shown = profile.run({"show", "public", "--json"});
            EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        }
    }
}

}  // namespace
}  // namespace holdara
