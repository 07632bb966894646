#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace holdara::cli {

// The translation context of the tool's own texts: Cli::tr("...").
struct Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// One sub-command of holdara-cli. Each registers itself from its own file.
struct Command {
    const char* name;
    const char* usage;  // the arguments, for the usage text
    std::function<int(const QStringList& args)> run;
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command);
};

const std::vector<Command>& commands();

QTextStream& out();
QTextStream& err();

// One line per command with its arguments, each after `prefix`.
void writeCommands(QTextStream& stream, const char* prefix);
// Prints the usage text on stderr and returns the exit code for bad arguments.
int usageError();

}  // namespace holdara::cli
