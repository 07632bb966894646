/*
 * Runs holdara-cli's export and history commands as child processes over data written through the
 * stores into a temporary group folder. It checks the CSV and JSON output, including cells that
 * could break a CSV file or start a spreadsheet formula. It also checks how the day's closes are
 * picked from history, the errors for bad arguments, and where --out writes for streams, device
 * nodes, links and folders.
 */
#include <gtest/gtest.h>

#include "support/pipe_reader.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <future>

#include "store/history_store.h"
#include "store/snapshot_store.h"
#include "support/cli_process.h"
#include "support/csv_reader.h"
#include "support/sample_snapshots.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

class ExportCommandTest : public ::testing::Test {
protected:
    // Made fresh for each test, so every test starts with an empty group folder.
    test::TempGroup group;  // the child process inherits HOLDARA_GROUP_DIR
};

// A Public snapshot whose texts test the CSV writer: a comma, quotes and a newline in a name, an
// account starting with "=", and a name starting with "@" that ends in a character outside the
// Basic Multilingual Plane.
PortfolioSnapshot awkward() {
    PortfolioSnapshot s = test::fullSnapshot(BrokerKind::publicBroker);
    s.positions[0].name = QStringLiteral("Comma, \"Quoted\"\nFund");
    s.positions[0].accountName = QStringLiteral("=HYPERLINK(\"http://127.0.0.1/\")");
    s.positions[1].name = QStringLiteral("@Rocket \U0001F680");
    return s;
}

TEST_F(ExportCommandTest, HoldingsAsCsvOneRowPerPosition) {
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity));
    SnapshotStore::save(awkward());
    const auto result = test::runCli({"export"});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QList<QStringList> rows = test::readCsv(QString::fromUtf8(result.out));
    // A header plus two positions from each broker. Fidelity's rows come before Public's.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringList({"broker", "account", "symbol", "name", "quantity", "price",
                                    "value", "dayChange", "dayChangePercent", "valuesAsOf"}));
    EXPECT_EQ(rows[1].mid(0, 3), QStringList({"fidelity", "Brokerage", "VTI"}));
    // Quantity, price, value and day change: 40.5 × 250.1 = 10129.05.
    EXPECT_EQ(rows[1].mid(4, 4), QStringList({"40.5", "250.1", "10129.05", "12.5"}));
    EXPECT_EQ(rows[1][9], QStringLiteral("2025-03-07T14:05:09Z"));
    // A cell starting with "=" or "@" gets a leading apostrophe, so a spreadsheet shows it as text
    // and does not run it as a formula.
    EXPECT_EQ(rows[3][1], QStringLiteral("'=HYPERLINK(\"http://127.0.0.1/\")"));
    // Commas, quotes and newlines come back unchanged once the CSV is read, because the cell is
    // quoted.
    EXPECT_EQ(rows[3][3], QStringLiteral("Comma, \"Quoted\"\nFund"));
    EXPECT_EQ(rows[4][3], QStringLiteral("'@Rocket \U0001F680"));
}

TEST_F(ExportCommandTest, OneBrokerAsJsonIntoAFile) {
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity));
    SnapshotStore::save(awkward());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("holdings.json"));
    // When writing to --out, nothing goes to standard output.
    const auto result = test::runCli({"export", "public", "--format", "json", "--out", file});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.out.isEmpty());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonArray rows = QJsonDocument::fromJson(written.readAll(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.value(u"broker").toString(), QStringLiteral("public"));
    // JSON keeps the text as it is, with no apostrophe, because only CSV is opened in
    // spreadsheets.
    EXPECT_EQ(first.value(u"account").toString(),
              QStringLiteral("=HYPERLINK(\"http://127.0.0.1/\")"));
    EXPECT_EQ(first.value(u"quantity").toDouble(), 40.5);
}

// Three trading days of two brokers, thinned to their closes.
TEST_F(ExportCommandTest, HistoryWritesTheDailyCloses) {
    {
        // The block closes the store before the child process reads it.
        const auto store = HistoryStore::open(*HistoryStore::defaultPath());
        ASSERT_TRUE(store);
        // Two records on 2026-03-02 and one on each of the next two days. Only the 20:00 record of
        // the first day is its close.
        const char* times[] = {"2026-03-02T15:00:00Z", "2026-03-02T20:00:00Z",
                               "2026-03-03T20:00:00Z", "2026-03-04T20:00:00Z"};
        double total = 100;
        // Public's totals run 100, 101, 102 and 103, with no cash. Fidelity's are ten times as
        // much, with cash 7.
        for (const char* time : times) {
            HistoryRecord record{BrokerKind::publicBroker,
                                 QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate),
                                 total,
                                 1.5,
                                 std::nullopt,
                                 {}};
            ASSERT_TRUE(store->record(record, record.at));
            record.broker = BrokerKind::fidelity;
            record.total = total * 10;
            record.cash = 7;
            ASSERT_TRUE(store->record(record, record.at));
            total += 1;
        }
    }
    const auto all = test::runCli({"history"});
    ASSERT_EQ(all.exitCode, 0) << all.err.constData();
    const QList<QStringList> rows = test::readCsv(QString::fromUtf8(all.out));
    // A header plus three days for each of two brokers. On 2026-03-02 the closes are 1010 for
    // Fidelity and 101 for Public.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0], QStringList({"date", "broker", "total", "dayChange", "cash"}));
    EXPECT_EQ(rows[1], QStringList({"2026-03-02", "fidelity", "1010", "1.5", "7"}));
    // Public has no cash, which gives an empty CSV cell here and null in JSON.
    EXPECT_EQ(rows[2], QStringList({"2026-03-02", "public", "101", "1.5", ""}));

    // --from includes its own day, so 2026-03-03 and 2026-03-04 remain.
    const auto one =
        test::runCli({"history", "public", "--from", "2026-03-03", "--format", "json"});
    ASSERT_EQ(one.exitCode, 0) << one.err.constData();
    const QJsonArray closes = QJsonDocument::fromJson(one.out).array();
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[0].toObject().value(u"date").toString(), QStringLiteral("2026-03-03"));
    EXPECT_TRUE(closes[0].toObject().value(u"cash").isNull());
}

TEST_F(ExportCommandTest, NothingKeptGivesTheHeaderAlone) {
    // An empty store still gives the CSV header, ended with CRLF. An empty export gives an empty
    // JSON array.
    EXPECT_EQ(test::runCli({"history"}).out, QByteArray("date,broker,total,dayChange,cash\r\n"));
    EXPECT_EQ(test::runCli({"export", "--format", "json"}).out.trimmed(), QByteArray("[\n]"));
}

// Each bad argument list must end with exit code 2 and a standard error that names the reason.
TEST_F(ExportCommandTest, BadArgumentsSayWhy) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"export", "--format", "xml"}, "--format is csv or json"},
        {{"export", "--format"}, "--format needs a value"},
        {{"export", "--from", "2026-03-02"}, "unexpected argument --from"},
        {{"export", "schwab"}, "unexpected argument schwab"},
        {{"history", "--from", "2026-3-2"}, "--from takes a day as YYYY-MM-DD"},
        {{"history", "--to", "yesterday"}, "--to takes a day as YYYY-MM-DD"},
        {{"history", "public", "fidelity"}, "unexpected argument fidelity"},
    };
    for (const auto& c : cases) {
        const auto result = test::runCli(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.constData();
    }
}

// lstat does not follow links, so a link can be told apart from the file it names.
struct stat lstatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// export and history write --out the same way: streams stay streams, a link
// keeps naming the file it names, a folder is refused.
TEST_F(ExportCommandTest, OutWritesWhereThePathLeads) {
    SnapshotStore::save(test::fullSnapshot(BrokerKind::fidelity));
    {
        const auto store = HistoryStore::open(*HistoryStore::defaultPath());
        ASSERT_TRUE(store);
        const HistoryRecord record{BrokerKind::fidelity,
                                   QDateTime::fromString("2026-03-02T20:00:00Z", Qt::ISODate),
                                   1010,
                                   1.5,
                                   7,
                                   {}};
        ASSERT_TRUE(store->record(record, record.at));
    }
    // The number of /dev/null's device, used to make a copy of the node inside the test's folder.
    struct stat nullDevice {};
    ASSERT_EQ(::stat("/dev/null", &nullDevice), 0);

    for (const char* command : {"export", "history"}) {
        SCOPED_TRACE(command);
        const auto printed = test::runCli({command});
        ASSERT_EQ(printed.exitCode, 0) << printed.err.constData();
        ASSERT_FALSE(printed.out.isEmpty());
        QTemporaryDir dir;
        // Each run writes the same output as `printed`, only to a different place.
        const auto run = [&](const QString& out) { return test::runCli({command, "--out", out}); };

        // "-" stands for standard output.
        const auto dash = run("-");
        EXPECT_EQ(dash.exitCode, 0) << dash.err.constData();
        EXPECT_EQ(dash.out, printed.out);

        const QString fifo = dir.filePath("pipe");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO for writing blocks until a reader opens it, so the reader is started
        // before the command runs.
        auto reader = std::async(std::launch::async, [&] { return test::readAllFrom(fifo); });
        EXPECT_EQ(run(fifo).exitCode, 0);
        EXPECT_EQ(reader.get(), printed.out);
        // The FIFO is still a FIFO and was not replaced by a regular file.
        EXPECT_TRUE(S_ISFIFO(lstatOf(fifo).st_mode));

        // A device node of our own like /dev/null; the real one is never at stake.
        const QString device = dir.filePath("null");
        // Creating a character device node needs root, so this step fails otherwise.
        ASSERT_EQ(
            ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, nullDevice.st_rdev), 0)
            << "making a device node needs root";
        EXPECT_EQ(run(device).exitCode, 0);
        // The node keeps its type and its device number after the write.
        EXPECT_TRUE(S_ISCHR(lstatOf(device).st_mode));
        EXPECT_EQ(lstatOf(device).st_rdev, nullDevice.st_rdev);

        // The target already holds "old\n", so the test can see that the write replaced its
        // contents through the link.
        const QString target = dir.filePath("target.csv");
        const QString link = dir.filePath("link.csv");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
        old.close();
        ASSERT_TRUE(QFile::link(target, link));
        EXPECT_EQ(run(link).exitCode, 0);
        // The link stays a link, and the new output lands in the file it names.
        EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
        QFile replaced(target);
        ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
        EXPECT_EQ(replaced.readAll(), printed.out);

        // A folder is refused with exit code 1 and a message on standard error, and nothing is
        // printed to standard output.
        const auto folder = run(dir.path());
        EXPECT_EQ(folder.exitCode, 1);
        EXPECT_EQ(folder.err, "Could not write " + dir.path().toUtf8() + ": it is a folder\n");
        EXPECT_TRUE(folder.out.isEmpty());
    }
}

}  // namespace
}  // namespace holdara
