/*
 * Tests TrayController, which reads an AppStateModel over an AppState to give the tray a label
 * (the application icon or a warning), a tooltip and a menu. Each test saves stored snapshots for
 * both brokers before building the state over fakes. Outcomes queued on the fakes then drive
 * refreshes and update checks. The tooltip lists the reasons behind a warning, then each broker's
 * presentation line once the state has started. The menu begins with a "Show Holdara" entry and
 * carries a privacy toggle whose text flips with the mode.
 */
#include "ui/tray_controller.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "core/app/app_fakes.h"
#include "store/snapshot_store.h"
#include "support/run_task.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara::ui {
namespace {

using Label = TrayController::Label;
using test::Outcome;

struct LabelCase {
    const char* name;
    SnapshotStatus fidelity;
    SnapshotStatus publicStatus;
    bool updateAvailable;
    Label expected;
};

// This is the full sample snapshot for the broker with only its status replaced, so the figures
// stay those of the sample.
PortfolioSnapshot stored(BrokerKind broker, SnapshotStatus status) {
    PortfolioSnapshot snapshot = test::fullSnapshot(broker);
    snapshot.status = status;
    return snapshot;
}

// A state over fakes whose stored snapshots the test writes first.
class TrayLabelTest : public ::testing::Test {
protected:
    // Both snapshots are saved before the AppState is built, so the state is created with the
    // store already holding them.
    std::unique_ptr<AppState> stateWith(SnapshotStatus fidelity, SnapshotStatus publicStatus) {
        SnapshotStore::save(stored(BrokerKind::fidelity, fidelity));
        SnapshotStore::save(stored(BrokerKind::publicBroker, publicStatus));
        return std::make_unique<AppState>(fakes.services());
    }

    test::TempGroup group;
    test::TempConfigHome settingsDir;
    test::Fakes fakes;
};

class TrayLabelRule : public TrayLabelTest, public ::testing::WithParamInterface<LabelCase> {};

// label() must agree with the static rule labelFor applied to the state's trayShowsWarning.
TEST_P(TrayLabelRule, ShowsTheWarningWhileTheStateAsksForAttention) {
    const LabelCase& c = GetParam();
    auto state = stateWith(c.fidelity, c.publicStatus);
    // An available update alone is a reason for the warning; the check finishes before the model
    // and controller are built.
    if (c.updateAvailable) {
        fakes.updates->outcomes.push_back(
            Outcome<AppUpdateStatus>::success(AppUpdateStatus::available(QStringLiteral("9.0"))));
        test::runTask(state->checkForAppUpdate());
    }
    AppStateModel model(*state);
    TrayController tray(model);
    EXPECT_EQ(tray.label(), c.expected);
    EXPECT_EQ(TrayController::labelFor(state->trayShowsWarning()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayLabelRule,
    ::testing::Values(
        LabelCase{"bothOk", SnapshotStatus::ok, SnapshotStatus::ok, false, Label::appIcon},
        LabelCase{"fidelityNeedsSignIn", SnapshotStatus::needsSignIn, SnapshotStatus::ok, false,
                  Label::warning},
        LabelCase{"publicNeedsSecret", SnapshotStatus::ok, SnapshotStatus::needsSecret, false,
                  Label::warning},
        LabelCase{"updateAvailable", SnapshotStatus::ok, SnapshotStatus::ok, true, Label::warning},
        // A stored failure or an empty account alone is no reason for the triangle.
        LabelCase{"storedErrorAndEmpty", SnapshotStatus::error, SnapshotStatus::empty, false,
                  Label::appIcon}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayLabelTest, FollowsTheStateLive) {
    fakes.secrets->items[KeyringStore::Key::publicSecret] = "secret";
    auto state = stateWith(SnapshotStatus::ok, SnapshotStatus::ok);
    AppStateModel model(*state);
    TrayController tray(model);
    ASSERT_EQ(tray.label(), Label::appIcon);

    // A failed Public refresh leaves its text in lastError: the triangle.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::error(QStringLiteral("server said no")));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(stored(BrokerKind::fidelity, SnapshotStatus::ok)));
    test::runTask(state->refreshAll());
    EXPECT_EQ(tray.label(), Label::warning);

    // The next refresh goes through: the application's icon again.
    fakes.publicBroker->outcomes.push_back(
        Outcome<PortfolioSnapshot>::success(stored(BrokerKind::publicBroker, SnapshotStatus::ok)));
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(stored(BrokerKind::fidelity, SnapshotStatus::ok)));
    // A successful Public refresh clears its lastError, and the label returns to the icon without
    // a new controller.
    test::runTask(state->refreshAll());
    EXPECT_EQ(tray.label(), Label::appIcon);
}

TEST_F(TrayLabelTest, TheToolTipWordsEachBrokerAsItsPresentationDoesOnceStarted) {
    auto state = stateWith(SnapshotStatus::ok, SnapshotStatus::needsSecret);
    AppStateModel model(*state);
    TrayController tray(model);
    // The expected tooltip after start is the reason line, then Fidelity's line, then Public's,
    // each line taken from the model's broker objects.
    const auto expected = [&model] {
        return QStringLiteral("Holdara\nPublic needs its API secret\n") +
               model.fidelityBroker()->tooltipLine() + u'\n' + model.publicBroker()->tooltipLine();
    };
    // Sitting in the tray, it formats no figure, yet says why the warning shows.
    EXPECT_EQ(tray.label(), Label::warning);
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Holdara\nPublic needs its API secret"));

    PortfolioSnapshot richer = stored(BrokerKind::fidelity, SnapshotStatus::ok);
    richer.totalValue = 30000;
    fakes.fidelity->fetches.push_back(Outcome<PortfolioSnapshot>::success(richer));
    // An update outcome is queued so that the start below has one to take.
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    state->start();
    EXPECT_EQ(tray.toolTip(), expected());
    // Right after start, Fidelity's line shows the stored sample's $25,421.50. It shows $30,000.00
    // only once the queued fetch has landed.
    EXPECT_TRUE(model.fidelityBroker()->tooltipLine().startsWith("Fidelity: $25,421.50  "));
    EXPECT_EQ(model.publicBroker()->tooltipLine(), QStringLiteral("Public: note"));

    // The fetch finishes later, so the test waits for one fetch call and for no refresh to be
    // running before reading the line again.
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });
    EXPECT_TRUE(model.fidelityBroker()->tooltipLine().startsWith("Fidelity: $30,000.00  "));
    EXPECT_EQ(tray.toolTip(), expected());
}

// The menu's privacy entry says what it does and switches every surface; the
// tooltip masks what the level hides.
TEST_F(TrayLabelTest, TheMenuSwitchesPrivacyAndTheToolTipFollows) {
    auto state = stateWith(SnapshotStatus::ok, SnapshotStatus::ok);
    AppStateModel model(*state);
    TrayController tray(model);
    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
    state->start();
    // The entry is found by either of its two texts, because the text flips with the mode; it is
    // looked up again after each trigger.
    const auto entry = [&tray]() -> QAction* {
        for (QAction* action : tray.menu().actions()) {
            if (action->text() == QStringLiteral("Hide amounts") ||
                action->text() == QStringLiteral("Show figures")) {
                return action;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(entry());
    EXPECT_EQ(entry()->text(), QStringLiteral("Hide amounts"));
    EXPECT_TRUE(tray.toolTip().contains(u'$'));

    // The first trigger moves from off to amounts, which hides dollar figures but keeps percents;
    // the second returns to off.
    entry()->trigger();
    EXPECT_EQ(state->privacyMode(), PrivacyMode::amounts);
    ASSERT_TRUE(entry());
    EXPECT_EQ(entry()->text(), QStringLiteral("Show figures"));
    EXPECT_FALSE(tray.toolTip().contains(u'$')) << tray.toolTip().toStdString();
    EXPECT_TRUE(tray.toolTip().contains(QStringLiteral("%")));

    entry()->trigger();
    EXPECT_EQ(state->privacyMode(), PrivacyMode::off);
    EXPECT_TRUE(tray.toolTip().contains(u'$'));
}

TEST_F(TrayLabelTest, TheToolTipFollowsTheReasonsWhileTheWarningStays) {
    fakes.secrets->items[KeyringStore::Key::publicSecret] = "secret";
    auto state = stateWith(SnapshotStatus::needsSignIn, SnapshotStatus::ok);
    AppStateModel model(*state);
    TrayController tray(model);
    // A stored needsSignIn gives its reason line before any start or refresh.
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Holdara\nFidelity needs a sign-in"));

    fakes.updates->outcomes.push_back(
        Outcome<AppUpdateStatus>::success(AppUpdateStatus::available(QStringLiteral("9.0"))));
    test::runTask(state->checkForAppUpdate());
    // Reasons stack as separate lines, the sign-in before the update, and the label stays a
    // warning throughout.
    EXPECT_EQ(tray.toolTip(),
              QStringLiteral("Holdara\nFidelity needs a sign-in\nUpdate available"));
}

// Trays that open the menu on a click (GNOME's AppIndicator extension) reach
// the drop-down through its first entry.
TEST_F(TrayLabelTest, TheMenuOpensTheDropDownFirst) {
    auto state = stateWith(SnapshotStatus::ok, SnapshotStatus::ok);
    AppStateModel model(*state);
    TrayController tray(model);
    const QList<QAction*> actions = tray.menu().actions();
    ASSERT_FALSE(actions.isEmpty());
    // The first entry is "Show Holdara", and triggering it emits showRequested exactly once.
    EXPECT_EQ(actions.first()->text(), QStringLiteral("Show Holdara"));
    int shown = 0;
    QObject::connect(&tray, &TrayController::showRequested, [&] { ++shown; });
    actions.first()->trigger();
    EXPECT_EQ(shown, 1);
}

// A stored secret whose first refresh has not come yet asks for nothing.
TEST_F(TrayLabelTest, AStoredSecretIsNotAskedForBeforeItsFirstRefresh) {
    // The stored Public snapshot says needsSecret, but with a secret in the keyring and the stored
    // flags read, there is no warning: the tooltip is plain "Holdara" and the label is the icon.
    fakes.secrets->items[KeyringStore::Key::publicSecret] = "secret";
    auto state = stateWith(SnapshotStatus::ok, SnapshotStatus::needsSecret);
    AppStateModel model(*state);
    TrayController tray(model);
    test::runTask(state->waitForStoredFlags());
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Holdara"));
    EXPECT_EQ(tray.label(), TrayController::Label::appIcon);
}

}  // namespace
}  // namespace holdara::ui
