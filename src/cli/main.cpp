#include <QCoreApplication>
#include <algorithm>

#include "base/translations.h"
#include "cli/command.h"

namespace holdara::cli {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}
}  // namespace

CommandRegistrar::CommandRegistrar(Command command) {
    registry().push_back(std::move(command));
}

const std::vector<Command>& commands() {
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

int usageError() {
    err() << Cli::tr("usage:") << '\n';
    for (const Command& command : commands()) {
        err() << "  holdara-cli " << command.name << ' ' << command.usage << '\n';
    }
    err().flush();
    return 2;
}

}  // namespace holdara::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("holdara-cli"));
    holdara::installTranslations();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return holdara::cli::usageError();
    const QString name = args.takeFirst();
    for (const auto& command : holdara::cli::commands()) {
        if (name == QLatin1String(command.name)) {
            const int code = command.run(args);
            holdara::cli::out().flush();
            holdara::cli::err().flush();
            return code;
        }
    }
    return holdara::cli::usageError();
}
