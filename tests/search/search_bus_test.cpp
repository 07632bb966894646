/*
 * Runs the built holdara-search binary as a child process on the session bus and queries it
 * through the GNOME Shell SearchProvider2 and KRunner krunner1 interfaces. Snapshots are saved
 * into the test's fresh shared folder with SnapshotStore, before or while the process runs. An
 * ApplicationRecorder can claim the application's bus name and path, so activations the provider
 * forwards are recorded. SetUp requires a bus with no provider already on it, and start waits for
 * the child's name before any call. TearDown stops the child and releases the application's name.
 */
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QProcess>

#include "base/app_bus.h"
#include "base/clock.h"
#include "core/app/app_fakes.h"
#include "search/gnome_search_adaptor.h"
#include "search/krunner_adaptor.h"
#include "search/search_samples.h"
#include "store/snapshot_store.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace holdara::search {
namespace {

// Converted once because every QDBus call below takes QString service names and paths.
const QString searchService = QString::fromLatin1(SearchService::service);
const QString searchPath = QString::fromLatin1(SearchService::path);

// Stands in for the application on the bus: records the actions asked of it.
class ApplicationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // Each forwarded action in arrival order, keeping only its name and parameters; the platform
    // data is dropped.
    QList<std::pair<QString, QVariantList>> actions;

public Q_SLOTS:
    // Exported only because it is Q_SCRIPTABLE and the object is registered with
    // ExportScriptableSlots.
    Q_SCRIPTABLE void ActivateAction(const QString& name, const QVariantList& parameter,
                                     const QVariantMap&) {
        actions.append({name, parameter});
    }
};

// The real holdara-search on the session bus of the test session, reading
// the snapshots of a fresh shared folder.
class SearchBusTest : public ::testing::Test {
protected:
    // Registers the adaptors' D-Bus types once per suite, before any reply is cast with
    // qdbus_cast.
    static void SetUpTestSuite() {
        GnomeSearchAdaptor::registerTypes();
        KRunnerAdaptor::registerTypes();
    }

    void SetUp() override {
        ASSERT_TRUE(bus.isConnected()) << "needs a session bus (scripts/test-session.sh)";
        // A provider already on the bus would answer in place of the child this test starts, so
        // the test stops here.
        ASSERT_FALSE(bus.interface()->isServiceRegistered(searchService))
            << "a search provider already runs on this bus";
    }
    void TearDown() override {
        // ExitsWhenIdle lets the child end by itself, so only a running child is terminated, with
        // a five-second wait.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
        // The recorder exists only when standInForTheApplication ran, so only then is the name
        // released.
        if (recorder) {
            bus.unregisterService(QString::fromLatin1(AppBus::service));
            bus.unregisterObject(QString::fromLatin1(AppBus::path));
        }
    }

    // The idle limit goes to --idle-seconds; 60 outlasts a test, and ExitsWhenIdle passes 1 to
    // watch the exit.
    void start(int idleSeconds = 60) {
        process.setProgram(QStringLiteral(HOLDARA_BINARY_DIR "/src/search/holdara-search"));
        process.setArguments({QStringLiteral("--idle-seconds"), QString::number(idleSeconds)});
        // The child's stdout and stderr go straight to the test's output.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        // Calls before the name is registered would fail, so the event loop is pumped until it is.
        holdara::test::pumpUntil(
            [&] { return bus.interface()->isServiceRegistered(searchService).value(); });
    }

    void standInForTheApplication() {
        recorder = std::make_unique<ApplicationRecorder>();
        // The object is exported before the name is claimed, so a caller that sees the name finds
        // the object.
        ASSERT_TRUE(bus.registerObject(QString::fromLatin1(AppBus::path), recorder.get(),
                                       QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(bus.registerService(QString::fromLatin1(AppBus::service)))
            << "the application's name is taken on this bus";
    }

    // Blocks for at most five seconds; an error reply is returned as is, and replyOf reports its
    // message.
    QDBusMessage gnome(const QString& method, const QVariantList& arguments) {
        auto call = QDBusMessage::createMethodCall(
            searchService, searchPath, QStringLiteral("org.gnome.Shell.SearchProvider2"), method);
        call.setArguments(arguments);
        return bus.call(call, QDBus::Block, 5000);
    }
    QStringList initial(const QStringList& terms) {
        return replyOf<QStringList>(gnome(QStringLiteral("GetInitialResultSet"), {terms}));
    }
    QList<QVariantMap> metas(const QStringList& identifiers) {
        return replyOf<QList<QVariantMap>>(gnome(QStringLiteral("GetResultMetas"), {identifiers}));
    }
    QList<RemoteMatch> match(const QString& query) {
        auto call = QDBusMessage::createMethodCall(
            searchService, searchPath, QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"));
        call << query;
        return replyOf<QList<RemoteMatch>>(bus.call(call, QDBus::Block, 5000));
    }
    // Any reply that is not a normal return with exactly one argument gives a default-constructed
    // T, so an error shows up as an empty result.
    template <class T>
    static T replyOf(const QDBusMessage& reply) {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (reply.arguments().size() != 1) return {};
        return qdbus_cast<T>(reply.arguments().front());
    }
    static QStringList namesOf(const QList<QVariantMap>& metas) {
        QStringList names;
        for (const QVariantMap& meta : metas)
            names << meta.value(QStringLiteral("name")).toString();
        return names;
    }

    holdara::test::TempGroup group;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QProcess process;
    std::unique_ptr<ApplicationRecorder> recorder;
    // A minute ago: current figures, read today.
    QDateTime read = Clock::now().addSecs(-60).toUTC();
};

TEST_F(SearchBusTest, GnomeShellFindsHoldingsAndTotalsOfBothBrokers) {
    // Both brokers are saved before the child starts, so its first read sees them.
    SnapshotStore::save(test::fidelitySample(read));
    SnapshotStore::save(test::publicSample(read));
    start();

    // Fidelity's AAPL ($9,000.00) comes before Public's ($4,737.50), as larger values rank first.
    const QStringList apple = initial({"aapl"});
    EXPECT_EQ(apple, (QStringList{"holding:fidelity:AAPL", "holding:public:AAPL"}));
    const QList<QVariantMap> found = metas(apple);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].value("id").toString(), apple[0]);
    EXPECT_EQ(found[0].value("name").toString(), QStringLiteral("AAPL · Apple Inc."));
    EXPECT_EQ(found[0].value("description").toString(),
              QStringLiteral("$9,000.00 · +0.66% today · Fidelity, Individual"));
    EXPECT_EQ(found[1].value("description").toString(),
              QStringLiteral("$4,737.50 · +0.66% today · Public, Brokerage · Margin"));

    // Refines the results for "a" with "apple" and "inc"; only the two AAPL holdings still match.
    const QStringList refined = replyOf<QStringList>(gnome(
        QStringLiteral("GetSubsearchResultSet"), {initial({"a"}), QStringList{"apple", "inc"}}));
    EXPECT_EQ(refined, apple);
    // A search the shell cancelled comes back as no previous results at all.
    const QStringList afresh = replyOf<QStringList>(
        gnome(QStringLiteral("GetSubsearchResultSet"), {QStringList(), QStringList{"aapl"}}));
    EXPECT_EQ(afresh, apple);

    // The sum comes first: $100,000.00 + $40,114.10 = $140,114.10, then each broker by value.
    const QList<QVariantMap> totals = metas(initial({"Portfolio"}));
    EXPECT_EQ(namesOf(totals), (QStringList{"All brokers · $140,114.10", "Fidelity · $100,000.00",
                                            "Public · $40,114.10"}));
    ASSERT_EQ(totals.size(), 3);
    // The reading was a minute before the test, so only the text before the varying time is
    // compared.
    EXPECT_TRUE(totals[2]
                    .value("description")
                    .toString()
                    .startsWith(QStringLiteral("+$30.85 (+0.08%) today · as of ")))
        << totals[2].value("description").toString().toStdString();
    EXPECT_EQ(namesOf(metas(initial({"all"}))), QStringList{"All brokers · $140,114.10"});

    // A snapshot written anew is read anew.
    PortfolioSnapshot changed = test::publicSample(read);
    // Dropping the first position removes Public's AAPL; saving it again must reach the running
    // child without a restart.
    changed.positions.removeFirst();
    SnapshotStore::save(changed);
    EXPECT_EQ(initial({"aapl"}), QStringList{"holding:fidelity:AAPL"});
}

// One child serves all cases in turn, so each store step adds to what the earlier cases saved.
TEST_F(SearchBusTest, EachBrokerStateAnswersWithItsTotalOrItsMessage) {
    PortfolioSnapshot failed = PortfolioSnapshot::setup(BrokerKind::fidelity);
    failed.status = SnapshotStatus::error;
    failed.message = QStringLiteral("Timed out");
    const struct {
        const char* name;
        std::function<void()> store;
        QStringList names;
        QStringList descriptions;
    } cases[] = {
        {"nothing stored",
         [] {},
         {"Fidelity", "Public"},
         {"Sign in to Fidelity in Holdara", "Add your Public.com API secret in Holdara"}},
        {"placeholders",
         [] {
             SnapshotStore::save(PortfolioSnapshot::setup(BrokerKind::fidelity));
             SnapshotStore::save(PortfolioSnapshot::setup(BrokerKind::publicBroker));
         },
         {"Fidelity", "Public"},
         {"Sign in to Fidelity in Holdara", "Add your Public.com API secret in Holdara"}},
        {"an error and figures",
         [&] {
             SnapshotStore::save(failed);
             SnapshotStore::save(test::publicSample(read));
         },
         {"Public · $40,114.10", "Fidelity"},
         {"", "Timed out"}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        // "holdings" matches every broker total, so the names show which brokers have figures.
        const QList<QVariantMap> found = metas(initial({"holdings"}));
        EXPECT_EQ(namesOf(found), c.names);
        // Compares only as many descriptions as both lists hold; an empty expected description is
        // not checked.
        for (qsizetype i = 0; i < std::min(found.size(), c.descriptions.size()); ++i) {
            if (c.descriptions[i].isEmpty()) continue;
            EXPECT_EQ(found[i].value("description").toString(), c.descriptions[i]);
        }
        // Holdings are searchable only when the first result shows a dollar figure; the
        // placeholders and the failed Fidelity broker offer none.
        EXPECT_EQ(initial({"aapl"}).isEmpty(), !c.names.front().contains(u'$'));
    }
}

// A 10,000-character term, no terms, 10,000 terms, 1,000 long identifiers, and an over-long or
// empty KRunner query all get empty answers. The last call shows the child still serves.
TEST_F(SearchBusTest, OutsizedRequestsAnswerNothingAndTheServiceGoesOn) {
    SnapshotStore::save(test::publicSample(read));
    start();
    EXPECT_EQ(initial({QString(10000, u'a')}), QStringList());
    EXPECT_EQ(initial({}), QStringList());
    EXPECT_EQ(initial(QStringList(10000, QStringLiteral("a"))), QStringList());
    EXPECT_EQ(metas(QStringList(1000, QString(10000, u'h'))), QList<QVariantMap>());
    EXPECT_EQ(match(QString(10000, u'a')).size(), 0);
    EXPECT_EQ(match(QString()).size(), 0);
    EXPECT_EQ(initial({"aapl"}), QStringList{"holding:public:AAPL"});
}

TEST_F(SearchBusTest, KRunnerMatchesAndRunsOpenTheBrokersPanel) {
    SnapshotStore::save(test::fidelitySample(read));
    SnapshotStore::save(test::publicSample(read));
    standInForTheApplication();
    start();

    // Both AAPL holdings match "Apple Inc"; the larger Fidelity holding comes first with the
    // higher relevance.
    const QList<RemoteMatch> matches = match(QStringLiteral("Apple Inc"));
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].id, QStringLiteral("holding:fidelity:AAPL"));
    EXPECT_EQ(matches[0].text, QStringLiteral("AAPL · Apple Inc."));
    EXPECT_EQ(matches[0].properties.value("subtext").toString(),
              QStringLiteral("+0.66% · $9,000.00 · Fidelity"));
    EXPECT_EQ(matches[1].properties.value("subtext").toString(),
              QStringLiteral("+0.66% · $4,737.50 · Public"));
    EXPECT_GT(matches[0].relevance, matches[1].relevance);
    EXPECT_EQ(matches[0].type, KRunnerAdaptor::possibleMatch);

    auto run = QDBusMessage::createMethodCall(
        searchService, searchPath, QStringLiteral("org.kde.krunner1"), QStringLiteral("Run"));
    // Run takes the match id and an action id, empty here.
    run << matches[1].id << QString();
    EXPECT_EQ(bus.call(run, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    // The child forwards the action over the bus, so the loop is pumped until the recorder has it.
    holdara::test::pumpUntil([&] { return !recorder->actions.isEmpty(); });
    EXPECT_EQ(recorder->actions.front().first, QStringLiteral("show-panel"));
    EXPECT_EQ(recorder->actions.front().second, QVariantList{QStringLiteral("public")});
}

TEST_F(SearchBusTest, ActivatingAResultOpensItsPanelAndLaunchingOpensTheMainWindow) {
    SnapshotStore::save(test::fidelitySample(read));
    SnapshotStore::save(test::publicSample(read));
    standInForTheApplication();
    start();
    // In each row, the first list holds the method name and the second its arguments; 0u is the
    // unsigned timestamp.
    const QVariantList calls[][2] = {
        {{QStringLiteral("ActivateResult")}, {"holding:fidelity:VOO", QStringList{"voo"}, 0u}},
        {{QStringLiteral("ActivateResult")}, {"holding:fidelity:GONE", QStringList{"x"}, 0u}},
        {{QStringLiteral("ActivateResult")}, {"broker:public", QStringList{"public"}, 0u}},
        {{QStringLiteral("LaunchSearch")}, {QStringList{"voo"}, 0u}},
        // Both brokers side by side.
        {{QStringLiteral("ActivateResult")}, {"broker:all", QStringList{"all"}, 0u}},
    };
    for (const auto& call : calls) {
        const QDBusMessage reply = gnome(call[0].front().toString(), call[1]);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // Five calls, but the unknown GONE holding forwards nothing, so four actions are awaited.
    holdara::test::pumpUntil([&] { return recorder->actions.size() == 4; });
    // Holdings and single brokers open their broker's panel; launching a search and the
    // all-brokers total both ask for settings.
    const QList<std::pair<QString, QVariantList>> expected = {
        {"show-panel", {QStringLiteral("fidelity")}},
        {"show-panel", {QStringLiteral("public")}},
        {"settings", {}},
        {"settings", {}}};
    EXPECT_EQ(recorder->actions, expected);
}

TEST_F(SearchBusTest, ExitsWhenIdleAndLeavesTheName) {
    // A one-second idle limit: after one answer the child must exit by itself, cleanly and with
    // code 0, and release its name.
    start(1);
    EXPECT_EQ(initial({"public"}), QStringList{"broker:public"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(bus.interface()->isServiceRegistered(searchService).value());
}

}  // namespace
}  // namespace holdara::search

#include "search_bus_test.moc"
