/*
 * Entry point of the command-line tool and the small layer its commands share. That layer is a
 * static registry filled by CommandRegistrar objects during static initialisation, the out and err
 * streams, and the usage text. main takes the first argument as the command name and answers
 * --help and --version itself. Any other name runs the matching registered command with the
 * remaining arguments, and both streams are flushed before its code is returned.
 */
#include <QCoreApplication>
#include <algorithm>

#include "base/translations.h"
#include "cli/command.h"

namespace holdara::cli {

namespace {
std::vector<Command>& registry() {
    // A function-local static, so registrars in other files can add to it during static
    // initialisation, whatever order those files initialise in.
    static std::vector<Command> list;
    return list;
}
}  // namespace

CommandRegistrar::CommandRegistrar(Command command) {
    registry().push_back(std::move(command));
}

const std::vector<Command>& commands() {
    // Sorted on every call, because registration order across files is unspecified; help and usage
    // therefore always list commands alphabetically.
    std::sort(registry().begin(), registry().end(),
              [](const Command& a, const Command& b) { return std::string_view(a.name) < b.name; });
    return registry();
}

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

void writeCommands(QTextStream& stream, const char* prefix) {
    for (const Command& command : commands()) {
        stream << prefix << "holdara-cli " << command.name;
        // A command with an empty usage string prints its name alone.
        if (*command.usage) stream << ' ' << command.usage;
        stream << '\n';
    }
    stream.flush();
}

int usageError() {
    err() << Cli::tr("usage:") << '\n';
    writeCommands(err(), "  ");
    // Exit code 2 marks a usage error, apart from the 1 that commands return when they fail.
    return 2;
}

namespace {

int printHelp() {
    out() << Cli::tr("Usage: holdara-cli COMMAND [ARGUMENT]...") << "\n\n"
          << Cli::tr(
                 "Reads, refreshes and stores Holdara's brokerage holdings from a terminal, "
                 "as the application does.")
          << "\n\n"
          << Cli::tr("Commands:") << "\n\n";
    // Shown as commands to type, which help2man keeps one to a line.
    writeCommands(out(), "  $ ");
    return 0;
}

int printVersion() {
    // HOLDARA_VERSION joins the adjacent literals, so it must expand to a string literal.
    out() << "holdara-cli " HOLDARA_VERSION "\n";
    out().flush();
    return 0;
}

}  // namespace

}  // namespace holdara::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("holdara-cli"));
    holdara::installTranslations();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return holdara::cli::usageError();
    const QString name = args.takeFirst();
    // Answers for a person and for help2man, which writes the manual page from them.
    if (name == QLatin1String("--help")) return holdara::cli::printHelp();
    if (name == QLatin1String("--version")) return holdara::cli::printVersion();
    for (const auto& command : holdara::cli::commands()) {
        if (name == QLatin1String(command.name)) {
            const int code = command.run(args);
            // Both streams are flushed before returning, so buffered text is written ahead of
            // process exit.
            holdara::cli::out().flush();
            holdara::cli::err().flush();
            return code;
        }
    }
    return holdara::cli::usageError();
}
