#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

class QQmlComponent;
class QQmlEngine;

namespace holdara::views {

// Makes the object a loaded component describes, with initial properties,
// owned by the caller (never by the engine). Null, with the reason logged as a
// warning in `category`, when the component did not load or makes no object.
QObject* createQmlObject(QQmlComponent& component, const QVariantMap& properties,
                         const QLoggingCategory& category);

// The same from a QML file, loaded for this one object.
QObject* createQmlObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
                         const QLoggingCategory& category);

// `object` when it is a `T` (a window, an item); another type is deleted and
// counts as a failure.
template <typename T>
T* typedQmlObject(QObject* object, const QUrl& source, const QLoggingCategory& category) {
    T* typed = qobject_cast<T*>(object);
    if (object && !typed) {
        qCWarning(category) << source.toString() << "makes a" << object->metaObject()->className()
                            << "where a" << T::staticMetaObject.className() << "is needed";
        delete object;
    }
    return typed;
}

template <typename T>
T* createQml(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties,
             const QLoggingCategory& category) {
    return typedQmlObject<T>(createQmlObject(engine, source, properties, category), source,
                             category);
}

}  // namespace holdara::views
