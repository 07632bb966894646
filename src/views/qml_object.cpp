/*
 * Makes QML objects for C++ callers, hands them to C++ ownership, and logs a warning in the
 * caller's category when the object cannot be made.
 */
#include "views/qml_object.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace holdara::views {

QObject* createQmlObject(QQmlComponent& component, const QVariantMap& properties,
                         const QLoggingCategory& category) {
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) {
        qCWarning(category).noquote()
            << "Cannot make" << component.url().toString() << ":" << component.errorString();
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from deleting the object; the caller must delete it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QObject* createQmlObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
                         const QLoggingCategory& category) {
    // The component is local and goes away on return, while the object it made stays with the
    // caller.
    QQmlComponent component(&engine, source);
    return createQmlObject(component, properties, category);
}

}  // namespace holdara::views
