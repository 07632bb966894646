/*
 * Holds the one AppContext that QML reaches as a singleton: the program stores it with install
 * before loading QML, and create hands that same pointer to every engine under C++ ownership.
 */
#include "ui/app_context.h"

#include <QJSEngine>

namespace holdara::ui {

namespace {
AppContext* installedContext = nullptr;
}

AppContext::AppContext(AppState* appState, WindowRegistry* windows, QObject* parent)
    : QObject(parent), appState_(appState), windows_(windows) {}

void AppContext::install(AppContext* context) {
    installedContext = context;
}

AppContext* AppContext::installed() {
    return installedContext;
}

AppContext* AppContext::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT_X(installedContext, "AppContext", "install a context before loading QML");
    QJSEngine::setObjectOwnership(installedContext, QJSEngine::CppOwnership);
    return installedContext;
}

}  // namespace holdara::ui
