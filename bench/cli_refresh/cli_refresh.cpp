// Wall time of `holdara-cli refresh fidelity` against holdara-sim, each run a
// new process that restores the stored session, as a user at a terminal runs
// it. With --baseline DIR, the holdara-cli and holdara-webview found in DIR run
// in turn with the built ones, run by run, so both columns come from one run on
// the same machine state.
//
//   scripts/test-session.sh build/bench/cli_refresh [--runs N] [--baseline DIR]
//       [--scenario NAME]...
//
// Each run prints its wall time and the snapshot's first lines; the summary
// gives the median, least and greatest time of each program and how many of its
// runs printed the same holdings as its first (the "updated" time left out).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "store/keyring_store.h"
#include "support/sim_process.h"
#include "support/sim_sign_in.h"

namespace {

using namespace holdara;

struct Program {
    QString name;
    QString cli;
    QString helper;
    QTemporaryDir profile;
    std::vector<double> seconds;
    QString firstHoldings;
    int sameHoldings = 0;
    int failed = 0;
};

QProcessEnvironment environmentFor(const Program& program, const QUrl& sim) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = program.profile.path();
    env.insert(QStringLiteral("HOLDARA_GROUP_DIR"), home + QStringLiteral("/group"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("HOLDARA_PUBLIC_API_BASE"), sim.toString());
    env.insert(QStringLiteral("HOLDARA_FIDELITY_BASE"), sim.toString());
    env.insert(QStringLiteral("HOLDARA_CHART_BASES"), sim.toString());
    env.insert(QStringLiteral("HOLDARA_WEBVIEW"), program.helper);
    return env;
}

// The table without the lines that hold the time of the refresh: the first,
// and the health line that says when the figures were read.
QString holdings(const QString& out) {
    QStringList lines = out.split(u'\n').mid(1);
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(u"Health "); });
    return lines.join(u'\n');
}

void runOnce(Program& program, const QUrl& sim, int run) {
    QProcess process;
    // What the programs report on standard error (QT_LOGGING_RULES) is shown as it comes.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setProcessEnvironment(environmentFor(program, sim));
    QElapsedTimer clock;
    clock.start();
    process.start(program.cli, {QStringLiteral("refresh"), QStringLiteral("fidelity")});
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(120000);
    const double seconds = double(clock.elapsed()) / 1000;
    if (!finished) process.kill();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const bool ok =
        finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    program.seconds.push_back(seconds);
    if (!ok) ++program.failed;
    if (program.firstHoldings.isNull()) program.firstHoldings = holdings(out);
    if (ok && holdings(out) == program.firstHoldings) ++program.sameHoldings;
    std::printf("%-8s run %2d: %6.2f s  %s\n          %s\n", qPrintable(program.name), run, seconds,
                ok ? "" : "FAILED", qPrintable(out.section(u'\n', 0, 2).simplified()));
    std::fflush(stdout);
}

void summarize(const Program& program) {
    std::vector<double> sorted = program.seconds;
    if (sorted.empty()) return;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "%-8s wall s: median %.2f  min %.2f  max %.2f  (%zu runs, %d with the first "
        "run's holdings, %d failed)\n",
        qPrintable(program.name), sorted[sorted.size() / 2], sorted.front(), sorted.back(),
        sorted.size(), program.sameHoldings, program.failed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each program."),
                      QStringLiteral("n"), QStringLiteral("5")});
    parser.addOption(
        {QStringLiteral("baseline"),
         QStringLiteral("A folder with an earlier holdara-cli and holdara-webview to run in turn."),
         QStringLiteral("dir")});
    parser.addOption({QStringLiteral("scenario"), QStringLiteral("A holdara-sim scenario."),
                      QStringLiteral("name")});
    parser.process(app);
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

    std::vector<std::unique_ptr<Program>> programs;
    if (parser.isSet(QStringLiteral("baseline"))) {
        const QString dir = parser.value(QStringLiteral("baseline"));
        programs.push_back(std::make_unique<Program>());
        programs.back()->name = QStringLiteral("baseline");
        programs.back()->cli = dir + QStringLiteral("/holdara-cli");
        programs.back()->helper = dir + QStringLiteral("/holdara-webview");
    }
    programs.push_back(std::make_unique<Program>());
    programs.back()->name = QStringLiteral("built");
    programs.back()->cli = test::builtProgram(QStringLiteral("src/cli/holdara-cli"));
    programs.back()->helper = test::builtProgram(QStringLiteral("src/webview/holdara-webview"));

    test::SimProcess sim(parser.values(QStringLiteral("scenario")));
    KeyringSync::setData(test::signedInCookies(sim.baseUrl()), KeyringStore::Key::fidelityCookies);
    for (int run = 1; run <= runs; ++run) {
        for (auto& program : programs) runOnce(*program, sim.baseUrl(), run);
    }
    for (const auto& program : programs) summarize(*program);
    KeyringSync::remove(KeyringStore::Key::fidelityCookies);
    return 0;
}
