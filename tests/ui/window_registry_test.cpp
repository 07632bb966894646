#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/app/app_fakes.h"

namespace holdara::ui {
namespace {

// A registry with a made window ("main") and another process's window
// ("fidelity-login"), counting what each scene was asked to do.
class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.add(QStringLiteral("main"), {QStringLiteral("Holdara"), QSize(640, 560), [this] {
                                                  ++created;
                                                  return new QWindow;
                                              }});
        registry.add(
            QStringLiteral("fidelity-login"),
            {QStringLiteral("Fidelity Sign In"), QSize(860, 720), {}, [this] { ++external; }});
    }

    WindowRegistry registry;
    int created = 0;
    int external = 0;
};

TEST_F(WindowRegistryTest, OpensOnceThenRaisesTheSameWindow) {
    QStringList opened;
    QObject::connect(&registry, &WindowRegistry::opened, [&](const QString& id) { opened << id; });
    registry.open(QStringLiteral("main"));
    QWindow* first = registry.window(QStringLiteral("main"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), QStringLiteral("Holdara"));
    EXPECT_EQ(first->size(), QSize(640, 560));
    EXPECT_TRUE(first->isVisible());

    first->lower();
    registry.open(QStringLiteral("main"));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(registry.window(QStringLiteral("main")), first);
    EXPECT_EQ(opened, QStringList{QStringLiteral("main")});
}

TEST_F(WindowRegistryTest, AClosedWindowIsReleasedAndMadeAnewNextTime) {
    QStringList closed;
    QObject::connect(&registry, &WindowRegistry::closed, [&](const QString& id) { closed << id; });
    registry.open(QStringLiteral("main"));
    QPointer<QWindow> first = registry.window(QStringLiteral("main"));
    registry.close(QStringLiteral("main"));
    EXPECT_FALSE(registry.isOpen(QStringLiteral("main")));
    EXPECT_EQ(closed, QStringList{QStringLiteral("main")});
    test::pumpUntil([&] { return first.isNull(); });

    registry.open(QStringLiteral("main"));
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(registry.isOpen(QStringLiteral("main")));
}

TEST_F(WindowRegistryTest, HidingAWindowCountsAsClosingIt) {
    registry.open(QStringLiteral("main"));
    registry.window(QStringLiteral("main"))->hide();
    EXPECT_FALSE(registry.isOpen(QStringLiteral("main")));
}

TEST_F(WindowRegistryTest, AnotherProcessesWindowIsAskedEachTime) {
    registry.open(QStringLiteral("fidelity-login"));
    registry.open(QStringLiteral("fidelity-login"));
    EXPECT_EQ(external, 2);
    EXPECT_EQ(created, 0);
}

TEST_F(WindowRegistryTest, UnknownIdentifiersOpenNothing) {
    QStringList opened;
    QObject::connect(&registry, &WindowRegistry::opened, [&](const QString& id) { opened << id; });
    registry.open(QStringLiteral("settings"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(registry.isOpen(QStringLiteral("settings")));
}

}  // namespace
}  // namespace holdara::ui
