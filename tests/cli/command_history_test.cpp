#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/wait.h>
#include <unistd.h>

#include "store/history_store.h"
#include "support/cli_process.h"
#include "support/csv_reader.h"
#include "support/sim_process.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

constexpr int stillWritable = 97;
constexpr int notMadeReadOnly = 98;

// holdara-cli with the app group folder read-only for it. Root writes past
// permissions, so as root the command runs in a mount namespace of its own
// that sees the folder through a read-only bind mount; anyone else loses the
// folder's write permission. Either way the command runs only after a write
// into the folder has failed, so the test cannot pass on a writable folder.
test::CliResult runWithReadOnlyFolder(const QString& folder, const QStringList& args) {
    const QString script =
        QStringLiteral(
            "folder=\"$1\"; shift; "
            "if [ \"$(id -u)\" = 0 ]; then mount --bind -o ro \"$folder\" \"$folder\" || exit %1; "
            "else chmod a-w \"$folder\" || exit %1; fi; "
            "if ( : > \"$folder/.write-probe\" ) 2>/dev/null; then exit %2; fi; "
            "exec \"$@\"")
            .arg(notMadeReadOnly)
            .arg(stillWritable);
    QStringList arguments{QStringLiteral("-c"), script, QStringLiteral("sh"), folder,
                          test::builtProgram(QStringLiteral("src/cli/holdara-cli"))};
    arguments << args;
    QProcess process;
    if (::geteuid() == 0) {
        arguments.prepend(QStringLiteral("sh"));
        arguments.prepend(QStringLiteral("--mount"));
        process.start(QStringLiteral("unshare"), arguments);
    } else {
        process.start(QStringLiteral("sh"), arguments);
    }
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(60000);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

HistoryRecord recordAt(const char* iso, double total) {
    return {BrokerKind::publicBroker, utc(iso), total, 2, std::nullopt, {}};
}

class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto path = HistoryStore::defaultPath();
        ASSERT_TRUE(path);
        historyPath = *path;
    }

    test::TempGroup group;  // the child process inherits HOLDARA_GROUP_DIR
    QString historyPath;
};

// SQLite cannot make its journal's index beside a history in a read-only
// folder; the history is read as it stands all the same. With writes left
// unfinished in its journal, which only that index would let it read, the
// command fails with the reason, never an empty answer that looks complete.
TEST_F(HistoryCommandTest, AReadOnlyFolderIsReadOrRefusedWithTheReason) {
    const QString header = QStringLiteral("date,broker,total,dayChange,cash\r\n");
    {
        const auto result = runWithReadOnlyFolder(group.path(), {QStringLiteral("history")});
        ASSERT_NE(result.exitCode, stillWritable) << "the folder could still be written";
        ASSERT_NE(result.exitCode, notMadeReadOnly) << result.err.constData();
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(QString::fromUtf8(result.out), header) << "no history yet";
    }
    {
        const auto store = HistoryStore::open(historyPath);
        ASSERT_TRUE(store);
        for (const auto& [at, total] :
             {std::pair{"2026-03-02T20:00:00Z", 100.0}, std::pair{"2026-03-03T20:00:00Z", 101.0}}) {
            ASSERT_TRUE(store->record(recordAt(at, total), utc(at)));
        }
    }
    ASSERT_FALSE(QFile::exists(historyPath + QStringLiteral("-shm")));
    {
        const auto result = runWithReadOnlyFolder(group.path(), {QStringLiteral("history")});
        ASSERT_NE(result.exitCode, stillWritable) << "the folder could still be written";
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(test::readCsv(QString::fromUtf8(result.out)),
                  (QList<QStringList>{{"date", "broker", "total", "dayChange", "cash"},
                                      {"2026-03-02", "public", "100", "2", ""},
                                      {"2026-03-03", "public", "101", "2", ""}}));
    }

    // A writer that died after its commit, before SQLite moved the journal
    // into the file; its index is gone too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto store = HistoryStore::open(historyPath);
        const HistoryRecord record = recordAt("2026-03-04T20:00:00Z", 102);
        ::_exit(store && store->record(record, record.at) ? 0 : 1);  // no close
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(QFileInfo(historyPath + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(QFile::remove(historyPath + QStringLiteral("-shm")));
    const auto result = runWithReadOnlyFolder(group.path(), {QStringLiteral("history")});
    ASSERT_NE(result.exitCode, stillWritable) << "the folder could still be written";
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.constData();
    EXPECT_TRUE(result.err.contains(
        HistoryStore::description(HistoryStore::Failure::unfinishedWrites).toUtf8()))
        << result.err.constData();
}

// Rows planted with huge texts are left out; the command answers with the
// rows the store wrote.
TEST_F(HistoryCommandTest, PlantedHugeTextsAreLeftOut) {
    {
        const auto store = HistoryStore::open(historyPath);
        ASSERT_TRUE(store);
        ASSERT_TRUE(
            store->record(recordAt("2026-03-02T20:00:00Z", 100), utc("2026-03-02T20:00:00Z")));
    }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
        db.setDatabaseName(historyPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO records (broker, at, total, dayChange, cash, tradingDay) VALUES "
            "('public', 1772485000000, 1, 1, 'x' || hex(zeroblob(2097152)), '2026-03-02'), "
            "('public', 1772485000001, 1, 1, NULL, '2026-03-03' || hex(zeroblob(2097152)))")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant"));
    const auto result = test::runCli({QStringLiteral("history")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(test::readCsv(QString::fromUtf8(result.out)),
              (QList<QStringList>{{"date", "broker", "total", "dayChange", "cash"},
                                  {"2026-03-02", "public", "100", "2", ""}}));
}

}  // namespace
}  // namespace holdara
