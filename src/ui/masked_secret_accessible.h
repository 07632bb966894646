#pragma once

#include "views/quick_text_accessible.h"

namespace holdara::ui {

// What the accessibility tree tells of a masked secret field: its name, its
// state and only the masked text it shows. Qt Quick's own interface for a
// text field hands out the plain text, in password mode too, and its change
// events carry the typed characters.
class MaskedSecretAccessible : public views::QuickTextAccessible,
                               public QAccessibleActionInterface {
public:
    explicit MaskedSecretAccessible(QQuickItem* field);

    // Marks `field` (a Quick TextField or TextInput) as a masked secret: its
    // accessible interface and its text events are ours from now on.
    static void protect(QQuickItem* field);
    static bool isProtected(const QObject* object);
    // Passes `event` on to `next`, a text event of a protected field with the
    // mask in place of its characters.
    static void passMasked(QAccessibleEvent* event, QAccessible::UpdateHandler next);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    using QuickTextAccessible::text;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;

    // QAccessibleTextInterface: the masked text, its selection and cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    // QAccessibleActionInterface: taking the keyboard focus.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QString shownText() const override;
};

}  // namespace holdara::ui
