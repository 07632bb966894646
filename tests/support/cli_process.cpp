/*
 * Launches the built holdara-cli as a child process, writes the given bytes to its standard input,
 * waits for it and returns its exit code and both output streams. runCli lays extra variables over
 * the test's environment and passes the result to runCliIn, which uses its environment exactly. A
 * program that fails to start within 10 s or to finish within 60 s throws std::runtime_error.
 */
#include "support/cli_process.h"

#include <QProcess>
#include <stdexcept>

#include "support/sim_process.h"

namespace holdara::test {

CliResult runCli(const QStringList& args, const QByteArray& input,
                 const QProcessEnvironment& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys()) env.insert(key, environment.value(key));
    return runCliIn(env, args, input);
}

CliResult runCliIn(const QProcessEnvironment& environment, const QStringList& args,
                   const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(builtProgram(QStringLiteral("src/cli/holdara-cli")), args);
    if (!process.waitForStarted(10000)) throw std::runtime_error("holdara-cli did not start");
    process.write(input);
    // Closing standard input gives the program end of input, so a program that reads to the end
    // can finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        throw std::runtime_error("holdara-cli did not finish");
    }
    // A crash or kill reports -1, because the exit code means something only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace holdara::test
