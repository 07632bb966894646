#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>

namespace holdara::views {

// The accessibility tree's view of a Qt Quick text item, for the items whose
// own Qt Quick interface tells something untrue. A subclass says which text
// the item shows (`shownText`), its role, name and state; this gives its
// place on screen and in the tree, and reads the text by character.
class QuickTextAccessible : public QAccessibleObject, public QAccessibleTextInterface {
public:
    explicit QuickTextAccessible(QQuickItem* item);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QRect rect() const override;
    using QAccessibleInterface::text;

    // QAccessibleTextInterface: `shownText`, with no selection or cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The item's Accessible attached object, if QML gave it one.
    static const QObject* attachedOf(const QObject* item);

protected:
    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    // A property of the item's Accessible attached object ("name", "description").
    QString attachedText(const char* property) const;
    // Whether the item is hidden or outside its window, as Qt Quick tells it.
    QAccessible::State placementState() const;
    virtual QString shownText() const = 0;
};

}  // namespace holdara::views
