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

// Runs the built holdara-cli with `args`, `input` on its standard input and
// `environment` added to the test's own.
CliResult runCli(const QStringList& args, const QByteArray& input = {},
                 const QProcessEnvironment& environment = {});

}  // namespace holdara::test
