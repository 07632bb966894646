/*
 * Builds and wires the desktop application around one AppState. The constructor creates the QML
 * engine, the model, the window registry, the tray controller, the drop-down, the notifier and the
 * alerts, and installs the QML singletons. It then connects tray requests to the drop-down, the
 * windows and the model. launch picks one of three start paths depending on whether a tray host is
 * present; each path ends in shownAtLaunch, which runs the startup once. handle carries out each
 * launch request, whether from this process or a later one.
 */
#include "ui/desktop_shell.h"

#include <QCoreApplication>

#include "base/free_heap.h"
#include "store/history_series.h"
#include "ui/ui_log.h"
#include "ui/windows.h"
#include "views/app_icon.h"
#include "views/refused_network.h"
#include "views/static_text_accessible.h"
#include "views/value_chart_model.h"

namespace holdara::ui {

namespace {

// Bundles four callbacks for the drop-down's startup: start the state, ask whether each panel is
// wanted, and open a window in the background. They capture references, so the state and the
// registry must outlive the startup.
DropDownStartup startupOf(AppState& state, WindowRegistry& windows) {
    return {[&state] { state.start(); }, [&state] { return state.showPublicPanel(); },
            [&state] { return state.showFidelityPanel(); },
            [&windows](WindowId id) { windows.openInBackground(id); }};
}

}  // namespace

// Members are built in their declaration order, not in this list's order. tray_ needs model_,
// dropDown_ needs engine_ and startup_, and notifier_ needs notifications_, each of which is
// declared earlier.
DesktopShell::DesktopShell(AppState& state, QObject* parent)
    : QObject(parent),
      model_(state),
      tray_(model_),
      startup_(startupOf(state, windows_)),
      dropDown_(engine_, startup_),
      notifier_(state, notifications_, [this](WindowId id) { windows_.open(id); }),
      alerts_([this] { notifier_.sendTest(); }) {
    // Installed before any QML is loaded, so each singleton's create finds its instance; the
    // destructor installs nullptr again.
    AppStateModel::install(&model_);
    WindowRegistry::install(&windows_);
    AlertsModel::install(&alerts_);
    // Chart models read stored history through storedHistorySeries until the destructor clears the
    // reader.
    views::ValueChartModel::setReader(&storedHistorySeries);
    views::markWindowsAsHoldara();
    engine_.addImportPath(QStringLiteral("qrc:/"));
    views::refuseNetwork(engine_);
    views::StaticTextAccessible::install();
    // Queued so that the engine finishes handling its quit before the event loop is told to exit.
    connect(&engine_, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    registerWindows(windows_, engine_, [this] { model_.openFidelitySignIn(); });

    connect(&tray_, &TrayController::activated, this,
            [this] { dropDown_.toggle(tray_.iconGeometry()); });
    connect(&tray_, &TrayController::showRequested, this,
            [this] { dropDown_.show(tray_.iconGeometry()); });
    // While the drop-down is visible the tray's tooltip is hidden.
    connect(&dropDown_, &DropDown::visibleChanged, &tray_, &TrayController::setToolTipHidden);
    // The heap is released when a refresh ends, not when it starts.
    connect(&model_, &AppStateModel::isRefreshingChanged, this, [this] {
        if (!model_.isRefreshing()) releaseFreeHeap();
    });
    connect(&tray_, &TrayController::refreshRequested, &model_, &AppStateModel::refreshAll);
    connect(&tray_, &TrayController::settingsRequested, this,
            [this] { windows_.open(WindowId::Main); });
    connect(&tray_, &TrayController::quitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    // Single shot: the main window opens once if no tray host arrived in time. installedLate stops
    // the timer before it fires.
    trayWait_.setSingleShot(true);
    connect(&trayWait_, &QTimer::timeout, this, [this] {
        qCDebug(lcUi) << "No tray host came at login; opening the main window";
        windows_.open(WindowId::Main);
        shownAtLaunch();
    });
    connect(&tray_, &TrayController::installedLate, &trayWait_, &QTimer::stop);
    // A host that comes late gets the same treatment as one present at launch: the drop-down is
    // prepared and the startup runs.
    connect(&tray_, &TrayController::installedLate, this, [this] {
        prepareDropDown();
        shownAtLaunch();
    });
}

void DesktopShell::shownAtLaunch() {
    // Starting runs once; the panels open behind whatever has the focus.
    startup_.run();
}

void DesktopShell::prepareDropDown() {
    // dropDown_ is the timer's context, so the call is dropped if the drop-down is destroyed
    // first.
    QTimer::singleShot(prepareDropDownAfter, &dropDown_, [this] {
        dropDown_.prepare();
        // The start's work is done: what it freed goes back to the system.
        releaseFreeHeap();
    });
}

void DesktopShell::preferX11() {
    // Only set when the variable is unset, so a platform the user chose wins. Qt tries the listed
    // platforms in order.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

DesktopShell::~DesktopShell() {
    // Cleared so that nothing later reaches members of this destroyed shell through the singletons
    // or the chart reader.
    AppStateModel::install(nullptr);
    WindowRegistry::install(nullptr);
    AlertsModel::install(nullptr);
    views::ValueChartModel::setReader({});
}

void DesktopShell::launch(SingleInstance::Request request,
                          std::optional<std::chrono::milliseconds> trayWait) {
    // Three paths: the tray entry shows now; or the shell waits up to trayWait for a host; or main
    // opens at once. Each path reaches shownAtLaunch.
    if (tray_.install()) {
        prepareDropDown();
        // After the tray item is on the bus: opening panels of a large
        // portfolio would hold up its registration.
        QTimer::singleShot(0, this, &DesktopShell::shownAtLaunch);
    } else if (trayWait) {
        // The timer goes off after the wait only if installedLate has not stopped it first.
        trayWait_.start(*trayWait);
    } else {
        windows_.open(WindowId::Main);
        shownAtLaunch();
    }
    // activate needs no further handling: showing the entry or the main window already answers it.
    if (request != SingleInstance::Request::activate) handle(request);
}

void DesktopShell::handle(SingleInstance::Request request) {
    switch (request) {
        case SingleInstance::Request::activate:
            // Without a tray entry there is no icon to place the drop-down at, so main opens
            // instead.
            if (tray_.isInstalled()) {
                dropDown_.show(tray_.iconGeometry());
            } else {
                windows_.open(WindowId::Main);
            }
            return;
        case SingleInstance::Request::settings:
            windows_.open(WindowId::Main);
            return;
        case SingleInstance::Request::refresh:
            model_.refreshAll();
            return;
        case SingleInstance::Request::fidelityPanel:
        case SingleInstance::Request::publicPanel: {
            // As the panel's own switch does: the wish is kept for the next start.
            const WindowId panel = request == SingleInstance::Request::fidelityPanel
                                       ? WindowId::FidelityDesktop
                                       : WindowId::PublicDesktop;
            // Recorded before the window opens, so the panel also opens at the next start.
            model_.setPanelVisible(panel, true);
            windows_.open(panel);
            return;
        }
        case SingleInstance::Request::privacyOff:
        case SingleInstance::Request::privacyAmounts:
        case SingleInstance::Request::privacyAll:
        case SingleInstance::Request::privacyToggle:
            // All four privacy requests go through requestPrivacy with the level text that
            // privacyLevel gives for the request.
            model_.state().requestPrivacy(SingleInstance::privacyLevel(request));
            return;
    }
}

}  // namespace holdara::ui
