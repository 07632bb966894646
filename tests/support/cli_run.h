#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace holdara::test {

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built holdara-cli with `args`, feeding `input` on standard input,
// in the current environment plus `extraEnv`.
CliResult runCli(const QStringList& args, const QByteArray& input = {},
                 const QProcessEnvironment& extraEnv = {});

}  // namespace holdara::test
