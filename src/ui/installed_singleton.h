#pragma once

#include <QJSEngine>

class QQmlEngine;

namespace holdara::ui {

// A QML singleton whose one instance the program makes and installs before
// any QML is loaded; the engine hands that instance out and never owns it.
template <typename T>
class InstalledSingleton {
public:
    static void install(T* instance) { instance_ = instance; }

    static T* create(QQmlEngine*, QJSEngine*) {
        Q_ASSERT_X(instance_, T::staticMetaObject.className(), "install it before loading QML");
        QJSEngine::setObjectOwnership(instance_, QJSEngine::CppOwnership);
        return instance_;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace holdara::ui
