/*
 * Registers the windows the application can open with a WindowRegistry. These are the main window,
 * two broker panels built from one QML file, and a sign-in scene. Each window scene has a title, a
 * default size and a factory that builds the window from the QML module only when called. The
 * sign-in scene has no factory and carries openSignIn instead. The factories hold the engine by
 * reference, so the engine must outlive every factory call.
 */
#include "ui/scenes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include "ui/window_registry.h"

namespace holdara::ui {

namespace {

// A window of the QML module, or null (with the reason on stderr) when the
// file does not make one.
QWindow* createWindow(QQmlEngine& engine, const QString& file, const QVariantMap& properties) {
    // Files resolve under qrc:/Holdara/qml/, so "MainWindow.qml" loads
    // qrc:/Holdara/qml/MainWindow.qml.
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Holdara/qml/") + file));
    QObject* object = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QWindow*>(object);
    // A root object that is not a QWindow is deleted; when creation failed, object is null and
    // delete does nothing.
    if (!window) {
        qWarning("%s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the QML engine's garbage collector from deleting the window while C++
    // holds it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

WindowRegistry::Scene panelScene(QQmlEngine& engine, const QString& title, const QString& id) {
    // id is captured by value because the factory runs after panelScene has returned; it becomes
    // the window's windowID property.
    return {title, QSize(360, 460), [&engine, id] {
                return createWindow(engine, QStringLiteral("DesktopPanelWindow.qml"),
                                    {{QStringLiteral("windowID"), id}});
            }};
}

}  // namespace

void registerScenes(WindowRegistry& registry, QQmlEngine& engine,
                    std::function<void()> openSignIn) {
    registry.add(QStringLiteral("main"),
                 {QObject::tr("Holdara"), QSize(640, 560), [&engine]() -> QWindow* {
                      QWindow* window = createWindow(engine, QStringLiteral("MainWindow.qml"), {});
                      // The minimum size, 560x480, is below the default size of 640x560, so the
                      // window can shrink somewhat but not all the way.
                      if (window) window->setMinimumSize(QSize(560, 480));
                      return window;
                  }});
    registry.add(
        QStringLiteral("fidelity-desktop"),
        panelScene(engine, QObject::tr("Fidelity Positions"), QStringLiteral("fidelity-desktop")));
    registry.add(
        QStringLiteral("public-desktop"),
        panelScene(engine, QObject::tr("Public Positions"), QStringLiteral("public-desktop")));
    registry.add(QStringLiteral("fidelity-login"),
                 {QObject::tr("Fidelity Sign In"), QSize(860, 720), {}, std::move(openSignIn)});
}

}  // namespace holdara::ui
