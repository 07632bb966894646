// holdara-sim: the simulated brokers, chart service and download site that the
// integration tests and the demo talk to. It listens on loopback only and
// prints its base URL as the first line of standard output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <cstdio>

#include "sim/sim_module.h"

namespace holdara::sim {

namespace {
// A function-local static is built on first use, so registrars running during static
// initialization in other files can append to it whatever order those files are initialized in.
std::vector<SimModule>& registry() {
    static std::vector<SimModule> list;
    return list;
}
}  // namespace

// Each module file defines one of these at namespace scope, so its constructor runs before main;
// modules then appear in simModules in the order their registrars ran.
SimModuleRegistrar::SimModuleRegistrar(SimModule module) {
    registry().push_back(std::move(module));
}

// main walks this list three times: to list scenarios, to check the chosen ones and to install
// every module's routes.
const std::vector<SimModule>& simModules() {
    return registry();
}

namespace {

// The files of `folder` by name; false (with a message) when one is unreadable
// or there are too many or too large ones.
bool readAnswers(const QString& folder, QList<QByteArray>& answers) {
    // Limits are 100 files and 4 << 20 = 4,194,304 bytes per file.
    constexpr qsizetype maxFiles = 100;
    constexpr qint64 maxBytes = 4 << 20;
    // Files only, sorted by name, so answers keep name order; a folder with no files yields an
    // empty list and success.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (names.size() > maxFiles) {
        std::fprintf(stderr, "holdara-sim: more than %lld answers in %s\n", qint64(maxFiles),
                     qPrintable(folder));
        return false;
    }
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        // One unreadable or oversized file fails the whole folder, and main then exits with 2.
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) {
            std::fprintf(stderr, "holdara-sim: cannot serve %s (unreadable or over 4 MB)\n",
                         qPrintable(file.fileName()));
            return false;
        }
        answers.append(file.read(maxBytes));
    }
    return true;
}

}  // namespace

}  // namespace holdara::sim

int main(int argc, char** argv) {
    using namespace holdara::sim;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("holdara-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated broker services on loopback."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Port to listen on (0: any free port)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("scenario"),
         QStringLiteral("A scenario to play; may be repeated. --list-scenarios shows them."),
         QStringLiteral("name")});
    parser.addOption({QStringLiteral("list-scenarios"), QStringLiteral("List the scenarios.")});
    parser.addOption(
        {QStringLiteral("fidelity-answers"),
         QStringLiteral("A folder of JSON files (at most 100 of 4 MB) that the Fidelity positions "
                        "page also loads, in the order of their names."),
         QStringLiteral("folder")});
    parser.process(app);

    // Every module's scenario names are collected even when listing, which prints them in
    // registration order and exits 0.
    QSet<QString> known;
    for (const SimModule& module : simModules()) {
        for (const auto& [name, help] : module.scenarios) {
            known.insert(QLatin1String(name));
            if (parser.isSet(QStringLiteral("list-scenarios"))) {
                std::printf("%-28s %s: %s\n", name, module.name, help);
            }
        }
    }
    if (parser.isSet(QStringLiteral("list-scenarios"))) return 0;

    SimContext context;
    // A repeated --scenario collapses into the set; any unknown name stops the run before anything
    // listens.
    for (const QString& scenario : parser.values(QStringLiteral("scenario"))) {
        if (!known.contains(scenario)) {
            std::fprintf(stderr, "holdara-sim: unknown scenario \"%s\" (see --list-scenarios)\n",
                         qPrintable(scenario));
            // Usage errors exit with 2; only a failed listen exits with 1.
            return 2;
        }
        context.scenarios.insert(scenario);
    }

    if (parser.isSet(QStringLiteral("fidelity-answers"))) {
        if (!readAnswers(parser.value(QStringLiteral("fidelity-answers")),
                         context.fidelityAnswers)) {
            return 2;
        }
    }

    bool portOk = false;
    // toUInt rejects text and negatives; a number such as 70000 parses, so the range is checked
    // separately.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "holdara-sim: --port takes a number from 0 to 65535\n");
        return 2;
    }

    QHttpServer server;
    // Listening first tells the modules their own base URL.
    const quint16 bound = server.listen(QHostAddress::LocalHost, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "holdara-sim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    context.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(bound));
    for (const SimModule& module : simModules()) module.install(server, context);

    std::printf("%s\n", qPrintable(context.baseUrl.toString()));
    // Flushing makes the URL line reach a reader on a pipe at once, where stdout would otherwise
    // stay buffered.
    std::fflush(stdout);
    // Every route answers from this event loop until the process ends.
    return app.exec();
}
