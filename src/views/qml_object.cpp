#include "views/qml_object.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace holdara::views {

QObject* createQmlObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
                         const QLoggingCategory& category) {
    QQmlComponent component(&engine, source);
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) {
        qCWarning(category).noquote()
            << "Cannot make" << source.toString() << ":" << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

}  // namespace holdara::views
