#include "ui/desktop_shell.h"

#include <QCoreApplication>

#include "ui/scenes.h"

namespace holdara::ui {

namespace {

StatusStartup startupOf(AppState& state, WindowRegistry& windows) {
    return {[&state] { state.start(); }, [&state] { return state.showPublicPanel(); },
            [&state] { return state.showFidelityPanel(); },
            [&windows](const QString& id) { windows.open(id); }};
}

}  // namespace

DesktopShell::DesktopShell(AppState& state, QObject* parent)
    : QObject(parent),
      state_(state),
      context_(&state, &windows_),
      tray_(state),
      dropDown_(engine_, startupOf(state, windows_)) {
    AppContext::install(&context_);
    engine_.addImportPath(QStringLiteral("qrc:/"));
    connect(&engine_, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    registerScenes(windows_, engine_, [&state] { state.requestOpenFidelitySignIn(); });

    connect(&tray_, &TrayController::activated, this,
            [this] { dropDown_.toggle(tray_.iconGeometry()); });
    connect(&tray_, &TrayController::refreshRequested, &state_, &AppState::requestRefreshAll);
    connect(&tray_, &TrayController::settingsRequested, this,
            [this] { windows_.open(QStringLiteral("main")); });
    connect(&tray_, &TrayController::quitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
}

void DesktopShell::preferX11() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

DesktopShell::~DesktopShell() {
    AppContext::install(nullptr);
}

void DesktopShell::launch(SingleInstance::Request request) {
    if (!tray_.install()) windows_.open(QStringLiteral("main"));
    if (request != SingleInstance::Request::activate) handle(request);
}

void DesktopShell::handle(SingleInstance::Request request) {
    switch (request) {
        case SingleInstance::Request::activate:
            if (tray_.isInstalled()) {
                dropDown_.show(tray_.iconGeometry());
            } else {
                windows_.open(QStringLiteral("main"));
            }
            return;
        case SingleInstance::Request::settings:
            windows_.open(QStringLiteral("main"));
            return;
        case SingleInstance::Request::refresh:
            state_.requestRefreshAll();
            return;
    }
}

}  // namespace holdara::ui
