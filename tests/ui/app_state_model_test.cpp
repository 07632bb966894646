/*
 * Checks that AppStateModel mirrors an AppState built over fakes. Each broker's presentation
 * follows its snapshot and its refreshes, and the font scale reaches both presentations. Only
 * desktop panels record their visibility, and each update check maps to a state, a message and a
 * tone. Every test gets fresh group and configuration folders through environment variables, so
 * saved snapshots and settings stay inside them.
 */
#include "ui/app_state_model.h"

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

using test::Outcome;

// Each test builds its AppState after these members, so both folders are already set in the
// environment by then.
class AppStateModelTest : public ::testing::Test {
protected:
    test::TempGroup group;
    test::TempConfigHome settingsDir;
    test::Fakes fakes;
};

TEST_F(AppStateModelTest, EachBrokersPresentationFollowsItsSnapshot) {
    // The snapshot is saved before AppState is made, so the state starts from this Public
    // snapshot, whose total shows as $300.00.
    SnapshotStore::save(test::snapshotOf(BrokerKind::publicBroker,
                                         {test::row(QStringLiteral("VTI"), 10, 30)}, 300));
    AppState state(fakes.services());
    AppStateModel model(state);
    EXPECT_EQ(model.publicBroker()->snapshot(), state.publicSnapshot());
    EXPECT_EQ(model.publicBroker()->state(), views::BrokerPresentation::State::Ok);
    EXPECT_EQ(model.publicBroker()->totalText(), QStringLiteral("$300.00"));
    EXPECT_EQ(model.fidelityBroker()->statusLine(),
              QStringLiteral("Sign in to Fidelity in Holdara"));
    EXPECT_TRUE(model.trayShowsWarning());

    using Health = views::BrokerPresentation::Health;
    QList<Health> shown;
    // Records the health on each change, so the first and last entries show it during and after
    // the refresh.
    QObject::connect(model.fidelityBroker(), &views::BrokerPresentation::changed,
                     [&] { shown << model.fidelityBroker()->health(); });
    fakes.fidelity->fetches.push_back(
        Outcome<PortfolioSnapshot>::success(test::fullSnapshot(BrokerKind::fidelity)));
    // The refresh receives the full Fidelity snapshot queued just above.
    test::runTask(state.refreshFidelity());
    // The refresh shows while it runs, then its outcome.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), Health::Refreshing);
    EXPECT_EQ(shown.last(), model.fidelityBroker()->health());
    EXPECT_NE(shown.last(), Health::Refreshing);
    EXPECT_EQ(model.fidelityBroker()->snapshot(), state.fidelitySnapshot());
    EXPECT_EQ(model.publicBroker()->snapshot(), state.publicSnapshot());
}

TEST_F(AppStateModelTest, TheFontScaleReachesBothPresentations) {
    AppState state(fakes.services());
    AppStateModel model(state);
    int scale = 0;
    // Setting the scale once must emit exactly one change signal.
    QObject::connect(&model, &AppStateModel::panelFontScaleChanged, [&scale] { ++scale; });
    state.setPanelFontScale(1.4);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(model.fidelityBroker()->fontScale(), 1.4);
    EXPECT_EQ(model.publicBroker()->fontScale(), 1.4);
}

TEST_F(AppStateModelTest, OnlyPanelsRecordTheirVisibility) {
    AppState state(fakes.services());
    AppStateModel model(state);
    // Only the two desktop panels change AppState; Main and FidelityLogin leave it as it was.
    model.setPanelVisible(WindowId::FidelityDesktop, false);
    EXPECT_FALSE(state.showFidelityPanel());
    EXPECT_TRUE(state.showPublicPanel());
    model.setPanelVisible(WindowId::Main, false);
    model.setPanelVisible(WindowId::FidelityLogin, false);
    EXPECT_TRUE(state.showPublicPanel());
    model.setPanelVisible(WindowId::PublicDesktop, false);
    EXPECT_FALSE(state.showPublicPanel());
}

TEST_F(AppStateModelTest, TheUpdateStatusAsStateMessageAndTone) {
    using S = AppStateModel::UpdateState;
    const struct {
        AppUpdateStatus status;
        S state;
        views::Tone tone;
    } cases[] = {
        {AppUpdateStatus::available(QStringLiteral("2.0 (1)")), S::Available, views::Tone::Gain},
        {AppUpdateStatus::upToDate(), S::UpToDate, views::Tone::Secondary},
    };
    AppState state(fakes.services());
    AppStateModel model(state);
    EXPECT_EQ(model.updateState(), S::Idle);
    // Each case queues the outcome that the next check receives.
    for (const auto& c : cases) {
        fakes.updates->outcomes.push_back(Outcome<AppUpdateStatus>::success(c.status));
        test::runTask(state.checkForAppUpdate());
        EXPECT_EQ(model.updateState(), c.state);
        EXPECT_EQ(model.updateTone(), c.tone);
        EXPECT_EQ(model.updateMessage(), c.status.message());
    }
    // A failed check shows as Failed with the loss tone; its message is not compared.
    fakes.updates->outcomes.push_back(Outcome<AppUpdateStatus>::error(QStringLiteral("offline")));
    test::runTask(state.checkForAppUpdate());
    EXPECT_EQ(model.updateState(), S::Failed);
    EXPECT_EQ(model.updateTone(), views::Tone::Loss);
}

}  // namespace
}  // namespace holdara::ui
