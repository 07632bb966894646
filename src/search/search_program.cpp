/*
 * Runs the search provider process: it reads the idle limit, connects to the session bus, hangs
 * the GNOME and KRunner adaptors on one SearchService, exports that object and then claims the
 * well-known bus name. The object is exported before the name is claimed, so anyone who sees the
 * name can already call it. The process ends when the service signals idle. It returns 1 when
 * there is no bus, the object cannot be exported or another instance holds the name.
 */
#include "search/search_program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "base/translations.h"
#include "search/gnome_search_adaptor.h"
#include "search/krunner_adaptor.h"
#include "search/search_log.h"
#include "search/search_service.h"

namespace holdara::search {

namespace {

// Used when the option is absent, unparsable or not positive.
constexpr int defaultIdleSeconds = 60;
// Longer requests are cut down to an hour.
constexpr int maxIdleSeconds = 3600;

// A positive whole number up to 3600 is used as given, a larger one becomes 3600, and anything
// else falls back to 60: for example "90" gives 90, "7200" gives 3600, and "0" or "abc" give 60.
std::chrono::seconds idleTime(const QCommandLineParser& parser, const QCommandLineOption& option) {
    bool ok = false;
    const int seconds = parser.value(option).toInt(&ok);
    return std::chrono::seconds(ok && seconds > 0 ? std::min(seconds, maxIdleSeconds)
                                                  : defaultIdleSeconds);
}

}  // namespace

int runSearchProgram(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zelmor"));
    QCoreApplication::setApplicationName(QStringLiteral("holdara-search"));
    installTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "SearchProgram", "Answers the desktop's search with the stored holdings."));
    parser.addHelpOption();
    const QCommandLineOption idleOption(
        QStringLiteral("idle-seconds"),
        QCoreApplication::translate("SearchProgram",
                                    "Exit after this many seconds without a call."),
        QStringLiteral("seconds"), QString::number(defaultIdleSeconds));
    parser.addOption(idleOption);
    parser.process(app);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcSearch) << "No session bus";
        return 1;
    }
    GnomeSearchAdaptor::registerTypes();
    KRunnerAdaptor::registerTypes();
    // The service starts its idle countdown here, so the process also exits when no call ever
    // comes.
    SearchService service(bus, StoredSnapshots(), idleTime(parser, idleOption));
    // Each adaptor takes the service as its Qt parent and is destroyed with it, so nothing deletes
    // them by hand.
    new GnomeSearchAdaptor(&service);
    new KRunnerAdaptor(&service);
    // Quitting the event loop makes app.exec() below return, and with it the process.
    QObject::connect(&service, &SearchService::idle, &app, [] {
        qCDebug(lcSearch) << "Idle: exiting";
        QCoreApplication::quit();
    });
    // ExportAdaptors publishes the adaptors' interfaces, not the service's own members.
    if (!bus.registerObject(QLatin1String(SearchService::path), &service,
                            QDBusConnection::ExportAdaptors)) {
        qCWarning(lcSearch) << "Cannot serve the search object";
        return 1;
    }
    // With DontQueueService and DontAllowReplacement, a second instance fails at once instead of
    // waiting in line or taking the name over.
    const auto reply = bus.interface()->registerService(
        QLatin1String(SearchService::service), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        qCInfo(lcSearch) << "Another search provider serves this session";
        return 1;
    }
    return app.exec();
}

}  // namespace holdara::search
