/*
 * Runs the built holdara-cli with extra variables laid over the test's environment, feeds it
 * standard input and collects its exit code and output. It never throws: a run that does not end
 * within 60 s is killed and comes back with exit code -1 and a message in err.
 */
#include "support/cli_run.h"

#include <QProcess>

#include "support/sim_process.h"

namespace holdara::test {

CliResult runCli(const QStringList& args, const QByteArray& input,
                 const QProcessEnvironment& extraEnv) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extraEnv.keys()) env.insert(key, extraEnv.value(key));
    process.setProcessEnvironment(env);
    process.start(builtProgram(QStringLiteral("src/cli/holdara-cli")), args);
    process.write(input);
    process.closeWriteChannel();
    CliResult result;
    // waitForFinished also returns false when the program never started, so a missing binary also
    // ends up here.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waiting again after kill lets the killed process end before the QProcess is destroyed.
        process.waitForFinished();
        result.err = "holdara-cli did not finish";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace holdara::test
