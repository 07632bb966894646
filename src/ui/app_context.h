#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/app_state.h"
#include "ui/window_registry.h"

class QQmlEngine;
class QJSEngine;

namespace holdara::ui {

// What every view reaches: the one application state and the window
// registry. The program installs one before any QML is loaded.
class AppContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(holdara::AppState* appState READ appState CONSTANT)
    Q_PROPERTY(holdara::ui::WindowRegistry* windows READ windows CONSTANT)

public:
    AppContext(AppState* appState, WindowRegistry* windows, QObject* parent = nullptr);

    AppState* appState() const { return appState_; }
    WindowRegistry* windows() const { return windows_; }

    // The installed context; the QML engine never takes ownership of it.
    static void install(AppContext* context);
    static AppContext* installed();
    static AppContext* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

private:
    AppState* appState_;
    WindowRegistry* windows_;
};

}  // namespace holdara::ui
