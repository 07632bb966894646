/*
 * Fills the window registry. The main window and both panels are created from QML files under the
 * shell's resource path, while the sign-in entry only calls the given opener.
 */
#include "ui/windows.h"

#include <QQmlEngine>
#include <QWindow>

#include "ui/ui_log.h"
#include "ui/window_registry.h"
#include "views/qml_object.h"
#include "views/view_metrics.h"

namespace holdara::ui {

namespace {

QWindow* createWindow(QQmlEngine& engine, const QString& file, const QVariantMap& properties) {
    return views::createQml<QWindow>(engine, QUrl(QStringLiteral("qrc:/Holdara/Shell/qml/") + file),
                                     properties, lcUi());
}

WindowRegistry::Entry panelEntry(QQmlEngine& engine, WindowId id) {
    // The lambda captures the engine by reference, so the engine must outlive these entries. The
    // windowId property tells the QML file which panel it is, and the registry reads that property
    // back when closing panels.
    return {panelTitle(id), views::panelDefaultSize, [&engine, id] {
                return createWindow(engine, QStringLiteral("DesktopPanelWindow.qml"),
                                    {{QStringLiteral("windowId"), int(id)}});
            }};
}

}  // namespace

void registerWindows(WindowRegistry& registry, QQmlEngine& engine,
                     std::function<void()> openSignIn) {
    // The main window's sizes are its QML file's own.
    registry.add(WindowId::Main, {QObject::tr("Holdara"), {}, [&engine] {
                                      return createWindow(engine, QStringLiteral("MainWindow.qml"),
                                                          {});
                                  }});
    for (const WindowId panel : {WindowId::FidelityDesktop, WindowId::PublicDesktop}) {
        registry.add(panel, panelEntry(engine, panel));
    }
    registry.add(WindowId::FidelityLogin,
                 {QObject::tr("Fidelity Sign In"), QSize(860, 720), {}, std::move(openSignIn)});
}

}  // namespace holdara::ui
