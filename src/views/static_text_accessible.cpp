#include "views/static_text_accessible.h"

#include <QTextDocumentFragment>

namespace holdara::views {

namespace {

// Text items that QML made accessible (a Label always is).
bool isAccessibleText(const QObject* object) {
    return object && object->inherits("QQuickText") &&
           QuickTextAccessible::attachedOf(object) != nullptr;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (!isAccessibleText(object)) return nullptr;
    return new StaticTextAccessible(static_cast<QQuickItem*>(object));
}

}  // namespace

StaticTextAccessible::StaticTextAccessible(QQuickItem* label) : QuickTextAccessible(label) {}

void StaticTextAccessible::install() {
    // Installed last, asked before Qt Quick's own factory.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}

QString StaticTextAccessible::text(QAccessible::Text type) const {
    switch (type) {
        case QAccessible::Name: {
            // A label names itself with its text, markup and all.
            const QString name = attachedText("name");
            const bool ownText = name.isEmpty() || name == item()->property("text").toString();
            return ownText ? shownText() : name;
        }
        case QAccessible::Description:
            return attachedText("description");
        default:
            return {};
    }
}

QAccessible::Role StaticTextAccessible::role() const {
    // Qt Quick calls every text item static text, whatever role QML gave it.
    const QObject* attached = attachedOf(item());
    const auto role =
        attached ? attached->property("role").value<QAccessible::Role>() : QAccessible::NoRole;
    return role == QAccessible::NoRole ? QAccessible::StaticText : role;
}

QAccessible::State StaticTextAccessible::state() const {
    QAccessible::State state = placementState();
    state.readOnly = true;
    state.focusable = item()->activeFocusOnTab();
    state.focused = item()->hasActiveFocus();
    return state;
}

QString StaticTextAccessible::shownText() const {
    const QString text = item()->property("text").toString();
    // Text.PlainText is 0; styled and rich texts are read without their markup.
    if (item()->property("textFormat").toInt() == 0 || !Qt::mightBeRichText(text)) return text;
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

}  // namespace holdara::views
