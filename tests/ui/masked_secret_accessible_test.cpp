/*
 * Tests MaskedSecretAccessible against a real Qt Quick password TextField built from inline QML.
 * Before protect, the field's accessibility interface exposes the plain text; after protect, it
 * reports only mask characters of the same length. passMasked rewrites the text events of the
 * protected field before handing them to a sink. The fixture points the global recorded vector at
 * its own events list so the free record function can capture what is passed on, and clears it
 * again in TearDown.
 */
#include "ui/masked_secret_accessible.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>
#include <vector>

#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

// What reaches the accessibility bridge: the texts of text events.
std::vector<QString>* recorded = nullptr;

// Sink handed to passMasked: it stores the text each insert or remove event carries, and an update
// as removed|inserted. It ignores other event types and any call made while no fixture is active.
void record(QAccessibleEvent* event) {
    if (!recorded) return;
    switch (event->type()) {
        case QAccessible::TextInserted:
            recorded->push_back(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
            break;
        case QAccessible::TextRemoved:
            recorded->push_back(static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved());
            break;
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            recorded->push_back(update->textRemoved() + u'|' + update->textInserted());
            break;
        }
        default:
            break;
    }
}

class MaskedSecretAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorded = &events;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            TextField {
                echoMode: TextInput.Password
                passwordCharacter: "*"
                Accessible.role: Accessible.EditableText
                Accessible.name: "Paste secret"
                text: "demo-secret"
            })",
                          QUrl());
        // qobject_cast yields null if the QML root is not a QQuickItem, and the assert then
        // reports the component's error text.
        field.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(field) << component.errorString().toStdString();
    }
    void TearDown() override { recorded = nullptr; }

    QString valueOf(QQuickItem* item) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
        // Returns empty text when the item has no accessible interface, so a missing interface
        // fails the comparison instead of crashing.
        return iface ? iface->text(QAccessible::Value) : QString();
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickItem> field;
    std::vector<QString> events;
};

TEST_F(MaskedSecretAccessibleTest, QtQuickAloneHandsOutThePlainText) {
    // The gap this interface closes: without it the secret is readable.
    EXPECT_EQ(valueOf(field.get()), "demo-secret");
    EXPECT_FALSE(MaskedSecretAccessible::isProtected(field.get()));
}

TEST_F(MaskedSecretAccessibleTest, AProtectedFieldShowsOnlyItsMask) {
    MaskedSecretAccessible::protect(field.get());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().passwordEdit);
    EXPECT_EQ(iface->text(QAccessible::Name), "Paste secret");
    // demo-secret has 11 characters, so the value is eleven copies of the passwordCharacter set in
    // the QML.
    EXPECT_EQ(iface->text(QAccessible::Value), "***********");
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, text->characterCount()), "***********");
    // Offsets 2 to 5 give three mask characters, and an end offset of -1 is accepted as meaning
    // the whole text.
    EXPECT_EQ(text->text(2, 5), "***");
    EXPECT_EQ(text->text(0, -1), "***********");

    // Changing the text after protect gives five asterisks for other, so the mask follows the
    // current text rather than the text at protect time.
    field->setProperty("text", QStringLiteral("other"));
    EXPECT_EQ(iface->text(QAccessible::Value), "*****");
}

TEST_F(MaskedSecretAccessibleTest, TextEventsPassOnMasked) {
    MaskedSecretAccessible::protect(field.get());
    QAccessibleTextInsertEvent insert(field.get(), 0, QStringLiteral("demo"));
    MaskedSecretAccessible::passMasked(&insert, record);
    QAccessibleTextRemoveEvent remove(field.get(), 0, QStringLiteral("de"));
    MaskedSecretAccessible::passMasked(&remove, record);
    QAccessibleTextUpdateEvent update(field.get(), 0, QStringLiteral("mo"), QStringLiteral("abc"));
    MaskedSecretAccessible::passMasked(&update, record);
    // Each event's text becomes as many asterisks as it had characters: demo becomes four, de
    // becomes two, and the update's mo and abc become **|***.
    EXPECT_EQ(events, (std::vector<QString>{"****", "**", "**|***"}));
}

TEST_F(MaskedSecretAccessibleTest, OtherFieldsTextEventsPassUnchanged) {
    MaskedSecretAccessible::protect(field.get());
    QObject plain;
    // The event names an unrelated object, so passMasked forwards its text as is, even though a
    // protected field exists.
    QAccessibleTextInsertEvent insert(&plain, 0, QStringLiteral("hello"));
    MaskedSecretAccessible::passMasked(&insert, record);
    EXPECT_EQ(events, std::vector<QString>{"hello"});
}

}  // namespace
}  // namespace holdara::ui
