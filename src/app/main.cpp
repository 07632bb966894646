/*
 * Starts the desktop application. Help and version requests are answered before any GUI work
 * begins. Stored snapshots are read ahead while Qt starts up. The launch then claims the single
 * instance: if another process already holds it, this launch forwards its request there and exits.
 * Otherwise, the launch that owns the instance, or one running without a session bus, builds
 * AppState from the standard services and the snapshots read ahead. It then launches the shell,
 * starts the widget host if widgets are placed, and routes wake and network-return events into the
 * state before the event loop runs.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include "app/broker_adapters.h"
#include "app/standard_services.h"
#include "app/system_events.h"
#include "app/widget_host_launch.h"
#include "base/translations.h"
#include "ui/desktop_shell.h"
#include "ui/quick_renderer.h"
#include "ui/single_instance.h"
#include "ui/ui_log.h"
#include "views/single_accessible_application.h"

Q_IMPORT_QML_PLUGIN(Holdara_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

namespace {

// --help and --version answer in a terminal without a display or a session
// bus (help2man writes the manual page from them); they print and exit.
void answerInformationRequest(int argc, char** argv) {
    // These flags count wherever they appear among the arguments, so `holdara --privacy all
    // --help` is still only a help request.
    static const QStringList information{QStringLiteral("-h"), QStringLiteral("--help"),
                                         QStringLiteral("--help-all"), QStringLiteral("-v"),
                                         QStringLiteral("--version")};
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        asked = asked || information.contains(QString::fromLocal8Bit(argv[i]));
    if (!asked) return;
    // A QCoreApplication is enough here because QCommandLineParser::process prints help or the
    // version and ends the process itself, so this function returns only when none of the flags
    // was given.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("holdara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HOLDARA_VERSION));
    holdara::installTranslations();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main",
        "Shows your brokerage holdings at Fidelity and Public in the tray, in desktop panels "
        "and in desktop widgets. A second launch hands its request to the running one."));
    parser.addOptions(holdara::ui::SingleInstance::commandLineOptions());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
}

}  // namespace

int main(int argc, char** argv) {
    using holdara::ui::SingleInstance;
    answerInformationRequest(argc, argv);
    // Read while Qt starts (a launch that hands its request on waits for them at exit).
    auto storedSnapshots = holdara::GroupSnapshotPersistence::readingAhead();
    holdara::ui::DesktopShell::preferX11();
    // This object is created before QApplication, and done() is called right after QApplication is
    // constructed; that bracketing order is kept as shown.
    holdara::views::SingleAccessibleApplication oneApplication;
    QApplication app(argc, argv);
    oneApplication.done();
    QApplication::setOrganizationName(QStringLiteral("zelmor"));
    QApplication::setApplicationName(QStringLiteral("Holdara"));
    // The application lives in the tray, so closing the last panel must not end the process.
    QApplication::setQuitOnLastWindowClosed(false);
    holdara::installTranslations();

    const std::optional<SingleInstance::Request> asked =
        SingleInstance::requestFrom(app.arguments());
    // An empty request means the arguments were malformed, and per the message that is a bad
    // --privacy value; exit code 2 marks bad usage.
    if (!asked) {
        QTextStream(stderr) << QCoreApplication::translate(
                                   "main", "holdara: --privacy takes off, amounts, all or toggle")
                            << '\n';
        return 2;
    }
    const SingleInstance::Request request = *asked;
    // This is read before claiming the instance because the heldByAnother branch needs it to
    // decide between silently exiting and forwarding.
    const bool atLogin = SingleInstance::startedAtLogin(app.arguments());
    SingleInstance instance;
    switch (instance.claim()) {
        case SingleInstance::Claim::heldByAnother:
            // Already running at login: nothing to show.
            if (atLogin) return 0;
            // The exit code reports whether the running instance received the request: 0 if it
            // did, 1 if not.
            return instance.forward(request) ? 0 : 1;
        case SingleInstance::Claim::noBus:
            // Without a session bus every launch runs on its own.
            qCDebug(holdara::ui::lcUi) << "No session bus: this launch cannot be the only one";
            break;
        case SingleInstance::Claim::owned:
            break;
    }

    // The Quick renderer is chosen before DesktopShell is built, so the shell's windows are
    // created with that choice in effect.
    holdara::ui::chooseQuickRenderer();
    holdara::AppState state(
        holdara::standardAppServices({.snapshots = std::move(storedSnapshots)}));
    holdara::ui::DesktopShell shell(state);
    QObject::connect(&instance, &SingleInstance::requested, &shell,
                     &holdara::ui::DesktopShell::handle);
    using holdara::ui::DesktopShell;
    // Only a login launch passes loginTrayWait; a manual launch passes no wait.
    shell.launch(request, atLogin ? std::optional(DesktopShell::loginTrayWait) : std::nullopt);
    holdara::WidgetHostLaunch::startIfPlaced();
    // Heard from once the shell is up: wakes and the network's return.
    holdara::SystemEvents systemEvents;
    QObject::connect(&systemEvents, &holdara::SystemEvents::woke, &state,
                     &holdara::AppState::systemWoke);
    QObject::connect(&systemEvents, &holdara::SystemEvents::networkCameBack, &state,
                     &holdara::AppState::networkCameBack);
    return QApplication::exec();
}
