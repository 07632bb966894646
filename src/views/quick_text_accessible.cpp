/*
 * Serves the accessibility interface of Qt Quick text items. It gives an item's window, its parent
 * in the tree, its rectangle on screen and its placement state. It also hands out the subclass's
 * shownText through the text interface, with no selection, cursor or attributes. parent finds its
 * result by walking up the item tree to the nearest item that has an accessible interface.
 */
#include "views/quick_text_accessible.h"

#include <QQuickWindow>

namespace holdara::views {

QuickTextAccessible::QuickTextAccessible(QQuickItem* item) : QAccessibleObject(item) {}

void* QuickTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the text interface is added; every other type is left to the base class.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QWindow* QuickTextAccessible::window() const {
    return item()->window();
}

QAccessibleInterface* QuickTextAccessible::parent() const {
    QQuickWindow* window = item()->window();
    // The nearest accessible ancestor; the window stands for its content item.
    for (QQuickItem* up = item()->parentItem(); up; up = up->parentItem()) {
        // Checked before the content item itself is queried, so the window, not its content item,
        // becomes the parent.
        if (window && up == window->contentItem()) {
            return QAccessible::queryAccessibleInterface(window);
        }
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(up)) return iface;
    }
    // No accessible ancestor was found.
    return nullptr;
}

QRect QuickTextAccessible::rect() const {
    const QQuickItem* shown = item();
    // A hidden item, or one with no window, has an empty rectangle, which placementState then
    // reads as invisible.
    if (!shown->window() || !shown->isVisible()) return {};
    const QRectF scene = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
    // Only the top-left corner is mapped to global coordinates; the size is the item's size in
    // scene coordinates.
    return {shown->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
}

QAccessible::State QuickTextAccessible::placementState() const {
    const QQuickItem* shown = item();
    const QQuickWindow* window = shown->window();
    const QRect place = rect();
    QAccessible::State state;
    state.invisible = !window || !window->isVisible() || !shown->isVisible() ||
                      qFuzzyIsNull(shown->opacity()) || place.isEmpty();
    // An empty rectangle shares no pixel with the window, so it is reported as offscreen as well.
    state.offscreen = !window || !window->geometry().intersects(place);
    return state;
}

const QObject* QuickTextAccessible::attachedOf(const QObject* item) {
    // The Accessible attached object lives among the item's children.
    for (const QObject* child : item->children()) {
        // Matched by class name; the first such child is returned.
        if (child->inherits("QQuickAccessibleAttached")) return child;
    }
    return nullptr;
}

QString QuickTextAccessible::attachedText(const char* property) const {
    const QObject* attached = attachedOf(item());
    return attached ? attached->property(property).toString() : QString();
}

void QuickTextAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString QuickTextAccessible::text(int startOffset, int endOffset) const {
    const QString shown = shownText();
    // A negative end, or one past the text, means the end of the text. For "AAPL", text(2, -1)
    // gives "PL", and text(5, 3) bounds the start to 3 and gives "".
    if (endOffset < 0 || endOffset > shown.size()) endOffset = int(shown.size());
    startOffset = qBound(0, startOffset, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

QString QuickTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

}  // namespace holdara::views
