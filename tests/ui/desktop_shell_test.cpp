#include "ui/desktop_shell.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "core/app/app_fakes.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara::ui {
namespace {

using test::Outcome;

// QML warnings of our own module: a view that does not load says so here.
QStringList qmlWarnings;
void collectQmlWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("qrc:/Holdara"))) qmlWarnings << message;
}

class DesktopShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        qmlWarnings.clear();
        previousHandler = qInstallMessageHandler(collectQmlWarnings);
        fakes.fidelity->fetches.push_back(
            Outcome<PortfolioSnapshot>::success(test::fullSnapshot(BrokerKind::fidelity)));
        fakes.updates->outcomes.push_back(
            Outcome<AppUpdateStatus>::success(AppUpdateStatus::upToDate()));
        state = std::make_unique<AppState>(fakes.services());
        state->setPanelVisible(QStringLiteral("public-desktop"), false);
        state->setPanelVisible(QStringLiteral("fidelity-desktop"), false);
        shell = std::make_unique<DesktopShell>(*state);
    }
    void TearDown() override {
        shell.reset();
        qInstallMessageHandler(previousHandler);
    }

    test::TempGroup group;
    QTemporaryDir settingsDir;
    test::Fakes fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DesktopShell> shell;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(DesktopShellTest, TheDropDownShowsTheStatusViewAtTheIconAndStartsTheStateOnce) {
    DropDown& dropDown = shell->dropDown();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect icon(screen.right() - 30, screen.top(), 24, 24);
    dropDown.show(icon);
    ASSERT_NE(dropDown.window(), nullptr);
    EXPECT_TRUE(dropDown.isVisible());
    EXPECT_EQ(dropDown.window()->width(), 380);
    EXPECT_GT(dropDown.window()->height(), 100);
    EXPECT_TRUE(screen.contains(dropDown.window()->geometry()));
    test::pumpUntil([&] { return fakes.fidelity->fetchCalls == 1 && !state->isRefreshing(); });

    dropDown.toggle(icon);
    EXPECT_FALSE(dropDown.isVisible());
    dropDown.toggle(icon);
    EXPECT_TRUE(dropDown.isVisible());
    test::pumpUntil([] { return true; });
    EXPECT_EQ(fakes.fidelity->fetchCalls, 1);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

TEST_F(DesktopShellTest, SettingsAndActivationWithoutATrayOpenMain) {
    shell->handle(SingleInstance::Request::settings);
    EXPECT_TRUE(shell->windows().isOpen(QStringLiteral("main")));
    shell->windows().close(QStringLiteral("main"));
    // No tray entry is shown in this test: activation falls back to "main".
    shell->handle(SingleInstance::Request::activate);
    EXPECT_TRUE(shell->windows().isOpen(QStringLiteral("main")));
    EXPECT_FALSE(shell->dropDown().isVisible());
    EXPECT_EQ(shell->windows().window(QStringLiteral("main"))->minimumSize(), QSize(560, 480));
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

}  // namespace
}  // namespace holdara::ui
