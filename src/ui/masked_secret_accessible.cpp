/*
 * Hides the characters of text fields marked as secrets from accessibility clients. protect sets a
 * dynamic property on the field and installs a factory that builds this interface for marked
 * items. It also installs, once per process, an update handler that rewrites text events of marked
 * items with mask characters before passing them on. The interface reports the name, description,
 * editable password state, selection, cursor and a set-focus action, while the value is only the
 * mask. isProtected is the one test that the factory, the handler and protect's cleanup all use.
 */
#include "ui/masked_secret_accessible.h"

namespace holdara::ui {

namespace {

// The QML property that marks a masked secret field.
constexpr const char* markProperty = "holdaraMaskedSecret";

// Unmarked objects get nullptr, so later factories, such as Qt Quick's, build their interface.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (!MaskedSecretAccessible::isProtected(object)) return nullptr;
    return new MaskedSecretAccessible(static_cast<QQuickItem*>(object));
}

QString maskOf(const QObject* field, qsizetype length) {
    const QString mask = field->property("passwordCharacter").toString();
    // Only the length leaks: three typed characters become three copies of the field's
    // passwordCharacter, or U+25CF when that is empty.
    return QString(length, mask.isEmpty() ? QChar(0x25CF) : mask.front());
}

// The handler that was installed before ours, kept when ours is installed.
QAccessible::UpdateHandler forwardHandler = nullptr;

void forward(QAccessibleEvent* event) {
    if (forwardHandler) {
        forwardHandler(event);
        return;
    }
    // No handler before ours: the platform bridge takes it, reached through
    // the default path while ours is set aside.
    QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ours);
}

// Text events of a masked field carry the typed characters.
void maskTextEvents(QAccessibleEvent* event) {
    MaskedSecretAccessible::passMasked(event, forward);
}

}  // namespace

MaskedSecretAccessible::MaskedSecretAccessible(QQuickItem* field) : QuickTextAccessible(field) {}

void MaskedSecretAccessible::protect(QQuickItem* field) {
    if (!field) return;
    field->setProperty(markProperty, true);
    // Last installed is asked first, ahead of Qt Quick's own factory.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
    // A function-local static is initialised once, so the handler is installed on the first
    // protect only.
    static const bool handlerInstalled = [] {
        forwardHandler = QAccessible::installUpdateHandler(maskTextEvents);
        return true;
    }();
    Q_UNUSED(handlerInstalled);
    // An interface Qt Quick made while the field was being built is dropped,
    // so the next reader gets ours.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(field);
    if (current && !dynamic_cast<MaskedSecretAccessible*>(current)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
}

void MaskedSecretAccessible::passMasked(QAccessibleEvent* event, QAccessible::UpdateHandler next) {
    const QObject* object = event->object();
    const auto type = event->type();
    const bool textEvent = type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
                           type == QAccessible::TextUpdated;
    // Events other than text changes, and events of unmarked objects, pass on unchanged.
    if (!textEvent || !isProtected(object)) {
        next(event);
        return;
    }
    QAccessibleInterface* iface = event->accessibleInterface();
    // With no interface, the event is dropped rather than forwarded with its characters.
    if (!iface) return;
    if (type == QAccessible::TextInserted) {
        auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        // Position kept, text replaced by a same-length mask: pasting "abc" at 2 reports three
        // mask characters inserted at 2.
        QAccessibleTextInsertEvent masked(iface, insert->changePosition(),
                                          maskOf(object, insert->textInserted().size()));
        next(&masked);
    } else if (type == QAccessible::TextRemoved) {
        auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent masked(iface, remove->changePosition(),
                                          maskOf(object, remove->textRemoved().size()));
        next(&masked);
    } else {
        auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent masked(iface, update->changePosition(),
                                          maskOf(object, update->textRemoved().size()),
                                          maskOf(object, update->textInserted().size()));
        next(&masked);
    }
}

bool MaskedSecretAccessible::isProtected(const QObject* object) {
    // The Quick item check makes the static_cast in factory valid.
    return object && object->isQuickItemType() && object->property(markProperty).toBool();
}

void* MaskedSecretAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is a second base, which QuickTextAccessible's cast does not know about.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QuickTextAccessible::interface_cast(type);
}

QString MaskedSecretAccessible::text(QAccessible::Text type) const {
    switch (type) {
        case QAccessible::Name: {
            // The field's Accessible.name, else what its placeholder asks for.
            const QString name = attachedText("name");
            return name.isEmpty() ? item()->property("placeholderText").toString() : name;
        }
        case QAccessible::Description:
            return attachedText("description");
        case QAccessible::Value:
            return shownText();
        default:
            return {};
    }
}

QAccessible::State MaskedSecretAccessible::state() const {
    const QQuickItem* field = item();
    QAccessible::State state = placementState();
    state.editable = true;
    state.passwordEdit = true;
    // Focusable only when Tab can reach the field.
    state.focusable = field->activeFocusOnTab();
    state.focused = field->hasActiveFocus();
    state.disabled = !field->isEnabled();
    return state;
}

void MaskedSecretAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // At most one selection: any other index reports 0..0.
    if (selectionIndex != 0) return;
    *startOffset = item()->property("selectionStart").toInt();
    *endOffset = item()->property("selectionEnd").toInt();
}

int MaskedSecretAccessible::selectionCount() const {
    // One selection when the start and end differ, otherwise none.
    return item()->property("selectionStart") != item()->property("selectionEnd") ? 1 : 0;
}

int MaskedSecretAccessible::cursorPosition() const {
    return item()->property("cursorPosition").toInt();
}

void MaskedSecretAccessible::setCursorPosition(int position) {
    item()->setProperty("cursorPosition", position);
}

QStringList MaskedSecretAccessible::actionNames() const {
    return {setFocusAction()};
}

void MaskedSecretAccessible::doAction(const QString& actionName) {
    // A disabled field does not take focus.
    if (actionName == setFocusAction() && item()->isEnabled()) item()->forceActiveFocus();
}

QString MaskedSecretAccessible::shownText() const {
    // The mask has the length of the real text, so the Value text shows only the mask.
    return maskOf(item(), item()->property("text").toString().size());
}

}  // namespace holdara::ui
