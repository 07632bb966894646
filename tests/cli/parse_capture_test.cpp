/*
 * Runs the built CLI program's parse-capture command as a child process and checks what it prints.
 * The helper gives each run its own empty temporary group folder through the environment, feeds
 * the given bytes on standard input, and collects the exit code and both output streams. The tests
 * then decode standard output as a snapshot, or look for the expected words in standard error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "model/snapshot_json.h"
#include "support/sim_process.h"

namespace holdara {
namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Returns the default CliRun, exit code -1 and empty streams, when the child fails to start within
// 10 s or to finish within 30 s, so a hung run fails on its exit-code check instead of blocking
// the suite.
CliRun parseCapture(const QString& argument, const QByteArray& input = {}) {
    QTemporaryDir group;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOLDARA_GROUP_DIR"), group.path());
    process.setProcessEnvironment(env);
    process.start(test::builtProgram(QStringLiteral("src/cli/holdara-cli")),
                  {QStringLiteral("parse-capture"), argument});
    if (!process.waitForStarted(10000)) return {};
    // Closing the write channel gives the child end-of-file, so a run that reads "-" stops
    // waiting; with no input the stream is simply empty.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

const QString fixture = QStringLiteral(HOLDARA_TEST_DATA "/fidelity/positions_page.json");

TEST(ParseCaptureCommand, printsTheSnapshotOfACapture) {
    const CliRun run = parseCapture(fixture);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const PortfolioSnapshot s =
        decodeSnapshot(std::string_view(run.out.constData(), size_t(run.out.size())));
    EXPECT_EQ(s.status, SnapshotStatus::ok);
    ASSERT_EQ(s.positions.size(), 4);
    EXPECT_EQ(s.positions[2].symbol, u"CT529");
    EXPECT_TRUE(run.err.isEmpty());
}

TEST(ParseCaptureCommand, readsStandardInput) {
    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const CliRun run = parseCapture(QStringLiteral("-"), file.readAll());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object().value(u"positions").toArray().size(), 4);
}

TEST(ParseCaptureCommand, refusesWhatIsNotACapture) {
    // A snapshot file is JSON, but not a captured page.
    const CliRun run = parseCapture(QStringLiteral("-"), R"({"broker":"fidelity","positions":[]})");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("cannot be read")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\"href\"")) << run.err.toStdString();

    // An unreadable path takes the same exit code but a different message, so the two failures
    // stay distinguishable.
    const CliRun missing = parseCapture(QStringLiteral("/nonexistent/capture.json"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Could not read"));
}

}  // namespace
}  // namespace holdara
