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

// The same in exactly `environment`, for tests that also take variables away.
CliResult runCliIn(const QProcessEnvironment& environment, const QStringList& args,
                   const QByteArray& input = {});

}  // namespace holdara::test
