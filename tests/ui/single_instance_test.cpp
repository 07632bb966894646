/*
 * Tests SingleInstance, which claims a D-Bus service name on a session bus connection and, when
 * another holder has it, forwards a Request so that the holder's requested signal fires. The
 * parameterized suite sends every Request from a second, privately named connection. The other
 * tests cover the name coming free when its owner is destroyed, a forward with no owner failing,
 * how ActivateAction reads the privacy level argument, and the static command-line readers
 * requestFrom and startedAtLogin. All bus tests need a running session bus.
 */
#include "ui/single_instance.h"

#include <gtest/gtest.h>

#include <QList>

namespace holdara::ui {
namespace {

using Request = SingleInstance::Request;

// Two launches on the session bus: the first holds the name, the second has
// a connection of its own, as another process would.
class SingleInstanceTest : public ::testing::TestWithParam<Request> {
protected:
    static QString service() { return QStringLiteral("com.zelmor.Holdara.Test"); }

    SingleInstance first{QDBusConnection::sessionBus(), service()};
    QDBusConnection secondBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    // Members are initialized in declaration order, so secondBus is connected before second is
    // built on it; reordering these fields would hand second an unconnected bus.
    SingleInstance second{secondBus, service()};

    // Qt returns an existing connection for a name still in use, so dropping "second" here makes
    // each parameter's case open a fresh connection.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("second")); }
};

TEST_P(SingleInstanceTest, ASecondLaunchHandsItsRequestToTheFirst) {
    // Without a session bus the named connection fails, and this stops the case with a hint
    // instead of reporting confusing claim results.
    ASSERT_TRUE(secondBus.isConnected()) << "needs a session bus (scripts/test-session.sh)";
    ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);
    // The order matters: first claims before second, so first is the owner and second sees the
    // name held.
    EXPECT_EQ(second.claim(), SingleInstance::Claim::heldByAnother);

    QList<Request> requested;
    // The list is checked right after forward returns, with no event pumping, so the request must
    // reach this slot during the forward itself.
    QObject::connect(&first, &SingleInstance::requested, [&](Request r) { requested << r; });
    EXPECT_TRUE(second.forward(GetParam()));
    EXPECT_EQ(requested, QList<Request>{GetParam()});
}

// Only the Request values listed here get a round trip over the bus; a new value is covered only
// once it is added to this list.
INSTANTIATE_TEST_SUITE_P(Requests, SingleInstanceTest,
                         ::testing::Values(Request::activate, Request::settings, Request::refresh,
                                           Request::fidelityPanel, Request::publicPanel,
                                           Request::privacyOff, Request::privacyAmounts,
                                           Request::privacyAll, Request::privacyToggle));

// What another program may send: the privacy action with a level it does not
// know, or without one, asks for nothing.
TEST(SingleInstance, APrivacyActionWithoutAKnownLevelIsIgnored) {
    // The name is never claimed. ActivateAction is called directly, as the bus would call it, and
    // its own service name keeps it apart from the other tests.
    SingleInstance instance(QDBusConnection::sessionBus(), QStringLiteral("com.zelmor.Holdara.T3"));
    QList<Request> requested;
    QObject::connect(&instance, &SingleInstance::requested, [&](Request r) { requested << r; });
    const QString privacy = QStringLiteral("privacy");
    // These are four rejected shapes: no argument, an unknown string, two levels at once, and an
    // integer instead of a string. None of them may emit requested.
    instance.ActivateAction(privacy, {}, {});
    instance.ActivateAction(privacy, {QStringLiteral("bogus")}, {});
    instance.ActivateAction(privacy, {QStringLiteral("off"), QStringLiteral("all")}, {});
    instance.ActivateAction(privacy, {42}, {});
    EXPECT_TRUE(requested.isEmpty());
    // A single known level string is enough, and it maps to the matching privacy request.
    instance.ActivateAction(privacy, {QStringLiteral("all")}, {});
    EXPECT_EQ(requested, QList<Request>{Request::privacyAll});
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheFirstEnds) {
    const QString service = QStringLiteral("com.zelmor.Holdara.Test2");
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    {
        // The inner scope destroys first before next claims, so next owning the name proves that
        // destruction gives the name back.
        SingleInstance first(QDBusConnection::sessionBus(), service);
        ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);
    }
    SingleInstance next(other, service);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::owned);
    QList<Request> requested;
    QObject::connect(&next, &SingleInstance::requested, [&](Request r) { requested << r; });
    // A temporary instance on the default connection forwards to next, showing that the freed name
    // now routes to its new owner.
    EXPECT_TRUE(SingleInstance(QDBusConnection::sessionBus(), service).forward(Request::refresh));
    EXPECT_EQ(requested, QList<Request>{Request::refresh});
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST(SingleInstance, NobodyAnsweringIsAFailedForward) {
    SingleInstance lone(QDBusConnection::sessionBus(), QStringLiteral("com.zelmor.Holdara.None"));
    // Nobody owns this name, so the forward reports failure with false instead of succeeding
    // silently.
    EXPECT_FALSE(lone.forward(Request::activate, 2000));
}

struct ArgumentsCase {
    QStringList arguments;
    std::optional<Request> expected;
    bool atLogin = false;
};

class RequestFromArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// requestFrom gives activate for no flag or an unknown flag. --privacy takes its level either as
// the next argument or after "=". An unknown level ("on") or a missing one gives no request at
// all. startedAtLogin is true for --autostart, and that flag leaves the request unchanged, e.g.
// --settings --autostart still gives settings.
TEST_P(RequestFromArguments, ReadsTheCommandLine) {
    EXPECT_EQ(SingleInstance::requestFrom(GetParam().arguments), GetParam().expected);
    EXPECT_EQ(SingleInstance::startedAtLogin(GetParam().arguments), GetParam().atLogin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestFromArguments,
    ::testing::Values(ArgumentsCase{{"holdara"}, Request::activate},
                      ArgumentsCase{{"holdara", "--settings"}, Request::settings},
                      ArgumentsCase{{"holdara", "--refresh"}, Request::refresh},
                      ArgumentsCase{{"holdara", "--unknown"}, Request::activate},
                      ArgumentsCase{{"holdara", "--privacy", "off"}, Request::privacyOff},
                      ArgumentsCase{{"holdara", "--privacy=amounts"}, Request::privacyAmounts},
                      ArgumentsCase{{"holdara", "--privacy", "all"}, Request::privacyAll},
                      ArgumentsCase{{"holdara", "--privacy", "toggle"}, Request::privacyToggle},
                      ArgumentsCase{{"holdara", "--privacy", "on"}, std::nullopt},
                      ArgumentsCase{{"holdara", "--privacy"}, std::nullopt},
                      ArgumentsCase{{"holdara", "--autostart"}, Request::activate, true},
                      ArgumentsCase{
                          {"holdara", "--settings", "--autostart"}, Request::settings, true}));

}  // namespace
}  // namespace holdara::ui
