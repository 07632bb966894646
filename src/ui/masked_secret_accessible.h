#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>

namespace holdara::ui {

// What the accessibility tree tells of a masked secret field: its name, its
// state and only the masked text it shows. Qt Quick's own interface for a
// text field hands out the plain text, in password mode too, and its change
// events carry the typed characters.
class MaskedSecretAccessible : public QAccessibleObject,
                               public QAccessibleTextInterface,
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
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;

    // QAccessibleTextInterface: the masked text only.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return masked().size(); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;

    // QAccessibleActionInterface: taking the keyboard focus.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QString masked() const;
    QString attachedText(const char* property) const;
};

}  // namespace holdara::ui
