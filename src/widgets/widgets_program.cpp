/*
 * Runs holdara-widgets. It parses the arguments, then either draws one widget to a PNG without a
 * display or runs the session's single widget host. Both paths set environment variables before
 * the QGuiApplication is built, then call setUp after it. A second host hands a gallery request to
 * the running one and exits. Exit codes are 2 for bad arguments, 1 for a failure and 0 otherwise.
 */
#include "widgets/widgets_program.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "base/translations.h"
#include "base/widget_bus.h"
#include "views/app_icon.h"
#include "views/single_accessible_application.h"
#include "widgets/widget_catalog.h"
#include "widgets/widget_host.h"
#include "widgets/widget_renderer.h"
#include "widgets/widgets_command.h"

namespace holdara::widgets {

namespace {

// Keeps argv[0] first, as parseWidgetsCommand expects, and decodes each argument with the local
// 8-bit encoding.
QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Translations are installed before the display name is set, so the name comes out translated.
void setUp() {
    QGuiApplication::setOrganizationName(QStringLiteral("zelmor"));
    QGuiApplication::setApplicationName(QStringLiteral("holdara-widgets"));
    installTranslations();
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("WidgetsProgram", "Holdara Widgets"));
}

// A nonzero return is the process's exit code: the cause goes to standard error and no file is
// written.
int render(int argc, char** argv, const RenderRequest& request) {
    // Drawn without any display, at the pixel ratio asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform and scale variables must be set before the application is built. A scale of 2
    // gives an image twice the family's size in each direction.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(request.scale));
    QGuiApplication app(argc, argv);
    setUp();
    // The kind was already checked against the catalog while parsing, so this lookup is not
    // checked again.
    const PositionsProvider provider = WidgetCatalog::widget(request.kind)->provider();
    const PositionsEntry entry =
        request.placeholder ? provider.placeholder() : provider.currentEntry();
    WidgetRenderer renderer;
    const QImage image = renderer.render({entry, request.family});
    // A null image means the widget's views failed to load.
    if (image.isNull()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                         "WidgetsProgram", "Cannot draw the widget: its views did not load.")));
        return 1;
    }
    if (!image.save(request.out, "PNG")) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("WidgetsProgram", "Cannot write %1.")
                                    .arg(request.out)));
        return 1;
    }
    return 0;
}

// Asks the session's running host to open its gallery.
bool showGalleryOfRunningHost() {
    // Blocks for at most five seconds. An error reply or a timeout counts as failure.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(
            QLatin1String(WidgetBus::hostService), QLatin1String(WidgetBus::hostPath),
            QLatin1String(WidgetBus::hostInterface), QStringLiteral("ShowGallery")),
        QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

int host(int argc, char** argv, bool gallery) {
    // Only X11 lets a window stay below the others and off the task bar;
    // under Wayland the host prefers XWayland when it is there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // oneApplication is made before the application object, and done() is called right after the
    // application is built.
    views::SingleAccessibleApplication oneApplication;
    QGuiApplication app(argc, argv);
    oneApplication.done();
    setUp();
    views::markWindowsAsHoldara();
    // Closing the last window does not end the program; the host's idle signal ends it instead.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    WidgetHost widgetHost;
    // Another host holds the name. The exit code is 1 only when the gallery was asked for and the
    // running host could not be reached.
    if (!widgetHost.claimSessionName()) {
        // One host per session: the running one opens the gallery if asked.
        return gallery && !showGalleryOfRunningHost() ? 1 : 0;
    }
    widgetHost.listenForReloads();
    // Connected before start() and showGallery(), so no idle signal sent from then on is missed.
    QObject::connect(&widgetHost, &WidgetHost::idle, &app, &QCoreApplication::quit);
    widgetHost.start();
    if (gallery) widgetHost.showGallery();
    // With nothing placed, nothing waiting to be placed and no gallery open, the program ends
    // without entering the event loop.
    if (widgetHost.count() == 0 && !widgetHost.placing() && !widgetHost.isGalleryOpen()) return 0;
    return QGuiApplication::exec();
}

}  // namespace

int runWidgetsProgram(int argc, char** argv) {
    const auto parsed = parseWidgetsCommand(argumentList(argc, argv));
    if (const auto* error = std::get_if<QString>(&parsed)) {
        // The error text, then the usage, both on standard error, with exit code 2.
        std::fprintf(stderr, "%s\n%s", qPrintable(*error), widgetsUsage);
        return 2;
    }
    const auto& command = std::get<WidgetsCommand>(parsed);
    if (command.mode == WidgetsCommand::Mode::render) return render(argc, argv, command.render);
    return host(argc, argv, command.mode == WidgetsCommand::Mode::gallery);
}

}  // namespace holdara::widgets
