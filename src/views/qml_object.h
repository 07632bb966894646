#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;

namespace holdara::views {

// Makes the object a QML file describes, with initial properties, owned by
// the caller (never by the engine). Null, with the reason logged as a warning
// in `category`, when the file does not load or makes no object.
QObject* createQmlObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
                         const QLoggingCategory& category);

// The same when the object must be a `T` (a window, an item): an object of
// another type is deleted and counts as a failure.
template <typename T>
T* createQml(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
             const QLoggingCategory& category) {
    QObject* object = createQmlObject(engine, source, properties, category);
    T* typed = qobject_cast<T*>(object);
    if (object && !typed) {
        qCWarning(category) << source.toString() << "makes a" << object->metaObject()->className()
                            << "where a" << T::staticMetaObject.className() << "is needed";
        delete object;
    }
    return typed;
}

}  // namespace holdara::views
