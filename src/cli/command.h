#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace holdara::cli {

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

// Prints the usage text on stderr and returns the exit code for bad arguments.
int usageError();

}  // namespace holdara::cli
