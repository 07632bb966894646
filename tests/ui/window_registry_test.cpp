/*
 * Tests WindowRegistry, which keeps one entry per WindowId and opens, raises, closes and reports
 * windows through its opened and closed signals. An entry holds a title, a size, and either a
 * factory that makes a QWindow or a callback run in its place. The fixture registers Main with a
 * factory and FidelityLogin with only a callback, and counts each call, so the tests can tell a
 * reused window from a newly made one. Further tests cover opening without taking focus, ids that
 * have no entry, and closesPanelWindow's matching of windows by id or by title.
 */
#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>

#include "core/app/app_fakes.h"

namespace holdara::ui {
namespace {

// A registry with a made window ("main") and another process's window
// ("fidelity-login"), counting what each entry was asked to do.
class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory counts its calls in created, so a second open that reuses the window leaves
        // the count at 1.
        registry.add(WindowId::Main, {QStringLiteral("Holdara"), QSize(640, 560), [this] {
                                          ++created;
                                          return new QWindow;
                                      }});
        // The empty third field means no factory: open runs the fourth field's callback instead,
        // and the registry tracks no window for this id.
        registry.add(
            WindowId::FidelityLogin,
            {QStringLiteral("Fidelity Sign In"), QSize(860, 720), {}, [this] { ++external; }});
    }

    WindowRegistry registry{nullptr};
    int created = 0;
    int external = 0;
};

TEST_F(WindowRegistryTest, OpensOnceThenRaisesTheSameWindow) {
    QList<WindowId> opened;
    QObject::connect(&registry, &WindowRegistry::opened, [&](WindowId id) { opened << id; });
    registry.open(WindowId::Main);
    QWindow* first = registry.window(WindowId::Main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), QStringLiteral("Holdara"));
    EXPECT_EQ(first->size(), QSize(640, 560));
    EXPECT_TRUE(first->isVisible());

    // Lowering the window gives the second open something to raise. That open must not call the
    // factory again or emit opened a second time.
    first->lower();
    registry.open(WindowId::Main);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(registry.window(WindowId::Main), first);
    EXPECT_EQ(opened, QList<WindowId>{WindowId::Main});
}

TEST_F(WindowRegistryTest, AClosedWindowIsReleasedAndMadeAnewNextTime) {
    QList<WindowId> closed;
    QObject::connect(&registry, &WindowRegistry::closed, [&](WindowId id) { closed << id; });
    registry.open(WindowId::Main);
    // The QPointer turns null once the window object is destroyed, which shows that closing
    // released the window rather than only hiding it.
    QPointer<QWindow> first = registry.window(WindowId::Main);
    registry.close(WindowId::Main);
    EXPECT_FALSE(registry.isOpen(WindowId::Main));
    EXPECT_EQ(closed, QList<WindowId>{WindowId::Main});
    test::pumpUntil([&] { return first.isNull(); });

    registry.open(WindowId::Main);
    // A count of 2 proves that the second open made a new window instead of reviving the released
    // one.
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(registry.isOpen(WindowId::Main));
}

TEST_F(WindowRegistryTest, HidingAWindowCountsAsClosingIt) {
    registry.open(WindowId::Main);
    // The window is hidden directly, not through the registry, and isOpen still reports it closed.
    registry.window(WindowId::Main)->hide();
    EXPECT_FALSE(registry.isOpen(WindowId::Main));
}

TEST_F(WindowRegistryTest, AWindowOpenedInTheBackgroundLeavesTheFocusWhereItIs) {
    // PublicDesktop is registered only in this test. In the fixture it has no entry, which is what
    // WindowsWithoutAnEntryOpenNothing relies on.
    registry.add(WindowId::PublicDesktop,
                 {QStringLiteral("Public Positions"), QSize(320, 400), [] { return new QWindow; }});
    registry.open(WindowId::Main);
    QWindow* focused = registry.window(WindowId::Main);
    // Waits until Main really holds focus, so that any shift of focus to the panel would show up.
    test::pumpUntil([&] { return QGuiApplication::focusWindow() == focused; });

    // The first pass makes the panel through the factory and the second raises the existing one.
    // Neither pass may take focus from Main.
    for (int opening = 0; opening < 2; ++opening) {  // made, then raised
        registry.openInBackground(WindowId::PublicDesktop);
        QWindow* panel = registry.window(WindowId::PublicDesktop);
        ASSERT_NE(panel, nullptr);
        // Waits for the panel to be exposed, so the window manager has had its chance to move
        // focus before focus is checked.
        test::pumpUntil([&] { return panel->isExposed(); });
        // What tells Qt to map it with a user time of 0, which window managers read
        // as "do not focus".
        EXPECT_TRUE(panel->property("_q_showWithoutActivating").toBool());
        EXPECT_EQ(QGuiApplication::focusWindow(), focused);
    }

    // The user's own request focuses it.
    registry.open(WindowId::PublicDesktop);
    QWindow* panel = registry.window(WindowId::PublicDesktop);
    // A plain open clears the no-activation property, so focus is expected to move to the panel.
    EXPECT_FALSE(panel->property("_q_showWithoutActivating").toBool());
    test::pumpUntil([&] { return QGuiApplication::focusWindow() == panel; });
}

TEST_F(WindowRegistryTest, AnotherProcessesWindowIsAskedEachTime) {
    registry.open(WindowId::FidelityLogin);
    registry.open(WindowId::FidelityLogin);
    // The callback runs on every open, since there is no tracked window to raise. Main's factory
    // is never touched.
    EXPECT_EQ(external, 2);
    EXPECT_EQ(created, 0);
}

TEST_F(WindowRegistryTest, WindowsWithoutAnEntryOpenNothing) {
    QList<WindowId> opened;
    QObject::connect(&registry, &WindowRegistry::opened, [&](WindowId id) { opened << id; });
    // In this fixture PublicDesktop has no entry, so open emits nothing and leaves nothing open.
    registry.open(WindowId::PublicDesktop);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(registry.isOpen(WindowId::PublicDesktop));
}

// The table shows the rule. A panel identifier on the window decides alone when it is present: a
// renamed window with the right id closes, and a FidelityDesktop id with Public's title does not.
// Without an id, the title is compared with the closing panel's title. Main never closes a window
// by its title.
TEST(ClosesPanelWindowTest, WhichWindowsCloseFor) {
    const std::optional<WindowId> unset;
    const struct {
        WindowId closing;
        std::optional<WindowId> panel;
        const char* title;
        bool closes;
    } cases[] = {
        {WindowId::PublicDesktop, WindowId::PublicDesktop, "Public Positions", true},
        {WindowId::PublicDesktop, WindowId::PublicDesktop, "Renamed", true},  // id over title
        {WindowId::PublicDesktop, unset, "Public Positions", true},           // no panel identifier
        {WindowId::PublicDesktop, WindowId::FidelityDesktop, "Fidelity Positions", false},
        {WindowId::PublicDesktop, unset, "Fidelity Positions", false},
        {WindowId::PublicDesktop, WindowId::FidelityDesktop, "Public Positions", false},
        {WindowId::FidelityDesktop, unset, "Fidelity Positions", true},
        {WindowId::FidelityDesktop, unset, "Holdara", false},
        {WindowId::Main, unset, "Holdara", false},  // titles only stand in for the panels
    };
    for (const auto& c : cases) {
        EXPECT_EQ(closesPanelWindow(c.closing, c.panel, QString::fromUtf8(c.title)), c.closes)
            << identifier(c.closing).toStdString() << " " << c.title;
    }
}

// A panel window that the registry did not make (a stray one) still closes
// with its panel, and only with its own.
TEST(ClosesPanelWindowTest, ClosingAPanelCatchesItsUnregisteredWindow) {
    WindowRegistry registry{nullptr};
    QWindow stray;
    // The window id is stored as an int property on a window the registry never made. Closing the
    // other panel leaves it visible, and closing its own panel hides it.
    stray.setProperty("windowId", int(WindowId::PublicDesktop));
    stray.show();
    registry.close(WindowId::FidelityDesktop);
    EXPECT_TRUE(stray.isVisible());
    registry.close(WindowId::PublicDesktop);
    EXPECT_FALSE(stray.isVisible());
}

}  // namespace
}  // namespace holdara::ui
