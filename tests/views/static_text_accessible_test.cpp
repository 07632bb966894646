/*
 * Tests the accessibility interface that StaticTextAccessible gives Qt Quick text items. A fixture
 * builds one shown window from inline QML, holding labels that differ in name, rich text,
 * visibility, position and focus. It waits until the window is exposed, and each test then looks
 * items up by objectName and queries Qt's accessibility layer for them. The checks cover role,
 * name and text, read-only and focus state, the invisible and offscreen flags, the screen
 * rectangle and the parent, and that an explicitly set role is kept.
 */
#include "views/static_text_accessible.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "support/qt_printers.h"

namespace holdara::views {
namespace {

class StaticTextAccessibleTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any window is built, so every item created in SetUp is
    // answered through the installed interface.
    static void SetUpTestSuite() {
        // Labels take their role only while accessibility is on.
        QAccessible::setActive(true);
        StaticTextAccessible::install();
    }

    void SetUp() override {
        // The QML source is given inline with an empty URL, and each test gets a fresh window
        // built from it.
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Window {
                width: 300; height: 200; visible: true
                Label { objectName: "plain"; x: 10; y: 20; text: "Total value" }
                Label { objectName: "named"; y: 40; text: "•••"; Accessible.name: "amount hidden" }
                Label { objectName: "styled"; y: 60; textFormat: Text.StyledText; text: "<b>Up</b> 4.2%" }
                Label { objectName: "hidden"; y: 80; text: "Open Holdara to finish setup."; visible: false }
                Label { objectName: "transparent"; y: 100; text: "ok"; opacity: 0 }
                Label { objectName: "outside"; x: 900; text: "0 positions" }
                Label { objectName: "focusable"; y: 120; text: "Tab stop"; activeFocusOnTab: true }
                Text { objectName: "status"; y: 140; text: "Refreshing"
                       Accessible.role: Accessible.StatusBar; Accessible.name: text }
            })",
                          QUrl());
        // create() returns a plain object; the cast yields null if the root is not a window, and
        // the next assertion then reports the component's errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        QElapsedTimer waited;
        waited.start();
        // Waits up to 5 seconds, pumping events in 20 ms slices, because visibility and screen
        // geometry only settle once the window is exposed.
        while (!window->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(window->isExposed());
    }

    QAccessibleInterface* accessibleOf(const char* name) {
        auto* item = window->findChild<QQuickItem*>(QString::fromLatin1(name));
        // Returns null when no item carries that objectName.
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    // Declared before window, so the window is destroyed first, while the engine that created it
    // still exists.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(StaticTextAccessibleTest, ALabelIsReadOnlyTextThatTakesNoFocus) {
    QAccessibleInterface* label = accessibleOf("plain");
    ASSERT_NE(dynamic_cast<StaticTextAccessible*>(label), nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), "Total value");
    EXPECT_FALSE(label->state().focusable);
    EXPECT_TRUE(label->state().readOnly);
    EXPECT_FALSE(label->state().invisible);
    EXPECT_FALSE(label->state().offscreen);
    // The label sits at (10,20) inside the window, and its accessible rect is expected in global
    // screen coordinates.
    const QPoint origin = window->mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(label->rect().topLeft(), origin);
    EXPECT_GT(label->rect().width(), 0);
    EXPECT_EQ(label->parent()->object(), window.get());
    QAccessibleTextInterface* text = label->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "Total value");
    // An end offset of -1 runs to the end of the text, so starting at character 6 of "Total value"
    // leaves "value".
    EXPECT_EQ(text->text(6, -1), "value");
}

TEST_F(StaticTextAccessibleTest, NamesAndTextsAsTheLabelsShowThem) {
    struct Case {
        const char* label;
        QString name;
        QString text;
    };
    // The named label shows its masked characters as text while its name comes from
    // Accessible.name. The styled label has its bold tags dropped from both its name and its text.
    const Case cases[] = {
        {"named", "amount hidden", "•••"},
        {"styled", "Up 4.2%", "Up 4.2%"},
        {"focusable", "Tab stop", "Tab stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QAccessibleInterface* label = accessibleOf(c.label);
        ASSERT_NE(label, nullptr);
        QAccessibleTextInterface* text = label->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(label->text(QAccessible::Name), c.name);
        EXPECT_EQ(text->text(0, -1), c.text);
    }
    // A label the keyboard does reach says so.
    EXPECT_TRUE(accessibleOf("focusable")->state().focusable);
}

TEST_F(StaticTextAccessibleTest, LabelsNotOnScreenSaySo) {
    // Both visible:false and opacity 0 count as invisible. The outside label at x=900 lies past
    // the 300-wide window, so it is offscreen yet not invisible.
    EXPECT_TRUE(accessibleOf("hidden")->state().invisible);
    EXPECT_TRUE(accessibleOf("transparent")->state().invisible);
    EXPECT_TRUE(accessibleOf("outside")->state().offscreen);
    EXPECT_FALSE(accessibleOf("outside")->state().invisible);
}

TEST_F(StaticTextAccessibleTest, ATextKeepsTheRoleItWasGiven) {
    // status is a plain Text with Accessible.role set, and that role survives the install.
    QAccessibleInterface* status = accessibleOf("status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), "Refreshing");
    EXPECT_FALSE(status->state().focusable);
}

}  // namespace
}  // namespace holdara::views
