#include "store/history_store.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace holdara {
namespace {

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

HistoryRecord recordAt(const char* iso, double total,
                       BrokerKind broker = BrokerKind::publicBroker) {
    return {broker, utc(iso), total, total / 100, 50.0, {{"Brokerage", "VTI", 2, total - 50}}};
}

// Runs `statements` on a connection of the test's own.
void runOn(const QString& path, std::initializer_list<QString> statements) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements) {
            ASSERT_TRUE(q.exec(statement))
                << statement.left(200).toStdString() << ": " << q.lastError().text().toStdString();
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Every message of the store's category, warnings included, while it lives.
class StoreMessages {
public:
    StoreMessages() {
        active = this;
        previous = qInstallMessageHandler(&StoreMessages::handle);
    }
    ~StoreMessages() {
        qInstallMessageHandler(previous);
        active = nullptr;
    }
    QStringList lines() const {
        const QMutexLocker lock(&mutex);
        return lines_;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && QLatin1String(context.category) == QLatin1String("holdara.store")) {
            const QMutexLocker lock(&active->mutex);
            active->lines_.append(text);
            return;
        }
        if (active->previous) active->previous(type, context, text);
    }

    static inline StoreMessages* active = nullptr;
    QtMessageHandler previous = nullptr;
    mutable QMutex mutex;
    QStringList lines_;
};

// The most resident memory since the last reset, in bytes.
qint64 peakResident() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("history.sqlite")); }
    std::unique_ptr<HistoryStore> open() { return HistoryStore::open(path()); }
    QStringList movedAside() const {
        return QDir(dir.path()).entryList({QStringLiteral("history.sqlite*.unreadable-*")});
    }

    QTemporaryDir dir;
};

TEST_F(HistoryStoreTest, ANewFileHasTheSchemaWalJournalAndOwnerOnlyMode) {
    const auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->version(), HistoryStore::schemaVersion);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(store->record(recordAt("2026-03-02T15:00:00Z", 1000), utc("2026-03-02T15:00:00Z")));
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral("-wal")));
}

TEST_F(HistoryStoreTest, RecordsReadBackWithTheirHoldings) {
    const auto store = open();
    ASSERT_TRUE(store);
    HistoryRecord first = recordAt("2026-03-02T15:00:00Z", 1000);
    first.cash.reset();
    first.holdings.append({"Roth IRA", "AAPL", 0.5, 95.25});
    const HistoryRecord second = recordAt("2026-03-02T16:00:00Z", 1010);
    ASSERT_TRUE(store->record(first, first.at));
    ASSERT_TRUE(store->record(second, second.at));
    ASSERT_TRUE(
        store->record(recordAt("2026-03-02T16:00:00Z", 7, BrokerKind::fidelity), second.at));
    EXPECT_EQ(store->records(BrokerKind::publicBroker), (QList<HistoryRecord>{first, second}));
    EXPECT_EQ(store->records(BrokerKind::fidelity).size(), 1);
}

TEST_F(HistoryStoreTest, FiguresThatAreNotFiniteAreNotKept) {
    const auto store = open();
    ASSERT_TRUE(store);
    HistoryRecord record = recordAt("2026-03-02T15:00:00Z", 1000);
    record.total = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(store->record(record, record.at));
    record.total = 1000;
    record.holdings.append({"Brokerage", "BAD", std::numeric_limits<double>::infinity(), 1});
    ASSERT_TRUE(store->record(record, record.at));
    EXPECT_EQ(store->records(BrokerKind::publicBroker).first().holdings.size(), 1);
}

// The last record of each trading day, in New York: a Friday, a Monday after
// the change to summer time, the holiday and weekend that read as the day
// before, and a record before the open that reads as the last close.
TEST_F(HistoryStoreTest, DailyClosesAcrossSummerTimeAndHolidays) {
    const auto store = open();
    ASSERT_TRUE(store);
    const struct {
        const char* at;
        double total;
    } records[] = {
        {"2026-03-06T15:00:00Z", 100},  // Fri 10:00 EST
        {"2026-03-06T21:20:00Z", 101},  // Fri 16:20 EST, after the close: Friday's last
        {"2026-03-07T15:00:00Z", 102},  // Saturday: still Friday's figures
        {"2026-03-09T12:00:00Z", 103},  // Mon 8:00 EDT, before the open: Friday
        {"2026-03-09T19:59:00Z", 104},  // Mon 15:59 EDT (summer time since Sunday)
        {"2026-04-03T18:00:00Z", 105},  // Good Friday, closed: Thursday's
        {"2026-04-02T19:00:00Z", 99},   // Thursday in session
    };
    for (const auto& r : records) ASSERT_TRUE(store->record(recordAt(r.at, r.total), utc(r.at)));
    ASSERT_TRUE(store->record(recordAt("2026-03-09T19:00:00Z", 9, BrokerKind::fidelity),
                              utc("2026-03-09T19:00:00Z")));

    const auto closes = [&](std::optional<BrokerKind> broker, std::optional<QDate> from,
                            std::optional<QDate> to) {
        QStringList out;
        const QList<DailyClose> read = store->dailyCloses(broker, from, to).value();
        for (const DailyClose& c : read) {
            out.append(
                QStringLiteral("%1 %2 %3")
                    .arg(c.day.toString(Qt::ISODate), QString::fromLatin1(rawValue(c.broker)))
                    .arg(c.total));
        }
        return out;
    };
    EXPECT_EQ(
        closes(BrokerKind::publicBroker, {}, {}),
        (QStringList{"2026-03-06 public 103", "2026-03-09 public 104", "2026-04-02 public 105"}));
    EXPECT_EQ(closes({}, QDate(2026, 3, 9), QDate(2026, 3, 9)),
              (QStringList{"2026-03-09 fidelity 9", "2026-03-09 public 104"}));
    EXPECT_TRUE(closes({}, QDate(2026, 3, 10), QDate(2026, 4, 1)).isEmpty());
}

// Older than a week, a day keeps one record per quarter hour (the last of
// each, so also the day's last); the last week keeps every record.
TEST_F(HistoryStoreTest, OldRecordsThinToOnePerQuarterHour) {
    const auto store = open();
    ASSERT_TRUE(store);
    const auto at = [](const QDateTime& time, double total) {
        HistoryRecord record = recordAt("2026-03-02T14:30:00Z", total);
        record.at = time;
        return record;
    };
    const QDateTime monday = utc("2026-03-02T14:30:00Z");  // the open
    for (int minute = 0; minute < 60; minute += 5) {
        const QDateTime time = monday.addSecs(minute * 60);
        ASSERT_TRUE(store->record(at(time, minute), time));
    }
    const QDateTime recent = utc("2026-03-05T15:00:00Z");  // Thursday, 6 days before "now"
    for (int minute = 0; minute < 3; ++minute) {
        const QDateTime time = recent.addSecs(minute * 60);
        ASSERT_TRUE(store->record(at(time, 100 + minute), time));
    }
    EXPECT_EQ(store->records(BrokerKind::publicBroker).size(), 15);

    const QDateTime now = utc("2026-03-11T15:00:00Z");
    ASSERT_TRUE(store->record(at(now, 200), now));
    QList<double> kept;
    for (const HistoryRecord& r : store->records(BrokerKind::publicBroker)) kept.append(r.total);
    EXPECT_EQ(kept, (QList<double>{10, 25, 40, 55, 100, 101, 102, 200}));
    // Their holdings went with the records thinned away.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
    db.setDatabaseName(path());
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM holdings")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 8);
    }
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
}

// The readings of the last week: the last record of each quarter hour, of
// one broker, from a time on.
TEST_F(HistoryStoreTest, ReadingsKeepTheLastOfEachQuarterHour) {
    const auto store = open();
    ASSERT_TRUE(store);
    const struct {
        const char* at;
        double total;
        BrokerKind broker;
    } records[] = {
        {"2026-03-02T14:20:00Z", 90, BrokerKind::publicBroker},  // before `since`
        {"2026-03-02T14:30:00Z", 100, BrokerKind::publicBroker},
        {"2026-03-02T14:44:00Z", 101, BrokerKind::publicBroker},
        {"2026-03-02T14:44:00Z", 7, BrokerKind::fidelity},
        {"2026-03-02T14:46:00Z", 102, BrokerKind::publicBroker},
    };
    for (const auto& r : records) {
        ASSERT_TRUE(store->record(recordAt(r.at, r.total, r.broker), utc(r.at)));
    }
    EXPECT_EQ(store->readings(BrokerKind::publicBroker, utc("2026-03-02T14:30:00Z")),
              (QList<ValuePoint>{{QDate(2026, 3, 2), utc("2026-03-02T14:44:00Z"), 101},
                                 {QDate(2026, 3, 2), utc("2026-03-02T14:46:00Z"), 102}}));
    EXPECT_TRUE(store->readings(BrokerKind::fidelity, utc("2026-03-02T15:00:00Z")).isEmpty());
}

// A version 1 file (no trading days) is brought up to date, its records
// kept and given their trading day.
TEST_F(HistoryStoreTest, AnOlderSchemaIsMigrated) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* statement :
             {"CREATE TABLE records (id INTEGER PRIMARY KEY, broker TEXT NOT NULL, at INTEGER NOT "
              "NULL, total REAL NOT NULL, dayChange REAL NOT NULL, cash REAL)",
              "CREATE TABLE holdings (record INTEGER NOT NULL REFERENCES records(id) ON DELETE "
              "CASCADE, account TEXT NOT NULL, symbol TEXT NOT NULL, quantity REAL NOT NULL, "
              "value REAL NOT NULL)",
              "INSERT INTO records (broker, at, total, dayChange, cash) VALUES ('public', "
              "1772830800000, 500, 5, NULL)",  // 2026-03-06T21:00:00Z, a Friday after the close
              "PRAGMA user_version = 1"}) {
            ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << statement;
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    const auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->version(), 2);
    EXPECT_EQ(store->dailyCloses(BrokerKind::publicBroker),
              (QList<DailyClose>{{QDate(2026, 3, 6), BrokerKind::publicBroker, 500, 5, {}}}));
}

TEST_F(HistoryStoreTest, ANewerSchemaIsLeftAsItIs) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v9"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 9"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v9"));
    EXPECT_FALSE(open());
    EXPECT_TRUE(movedAside().isEmpty());
}

// Garbage where the file should be is moved aside, never overwritten, and a
// new history starts; a link is not followed.
TEST_F(HistoryStoreTest, WhatIsNotADatabaseIsMovedAside) {
    const QByteArray garbage(8192, 'x');
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->version(), HistoryStore::schemaVersion);
    ASSERT_EQ(movedAside().size(), 1);
    QFile aside(dir.filePath(movedAside().first()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    store.reset();

    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    QFile(path()).remove();
    QFile::link(target, path());
    store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(HistoryStoreTest, ReadingNeverCreatesOrMovesAnything) {
    EXPECT_FALSE(HistoryStore::open(path(), HistoryStore::Mode::readOnly));
    EXPECT_FALSE(QFileInfo::exists(path()));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all, but long enough to be read as a header......");
    file.close();
    EXPECT_FALSE(HistoryStore::open(path(), HistoryStore::Mode::readOnly));
    EXPECT_TRUE(movedAside().isEmpty());
}

// Another connection holds the write lock: the record is skipped, after the
// busy wait, and the history stays as it was.
TEST_F(HistoryStoreTest, ALockedDatabaseSkipsTheRecord) {
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->record(recordAt("2026-03-02T15:00:00Z", 1), utc("2026-03-02T15:00:00Z")));
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        other.setDatabaseName(path());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(
            store->record(recordAt("2026-03-02T16:00:00Z", 2), utc("2026-03-02T16:00:00Z")));
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock"));
    EXPECT_EQ(store->records(BrokerKind::publicBroker).size(), 1);
    EXPECT_TRUE(store->record(recordAt("2026-03-02T16:00:00Z", 2), utc("2026-03-02T16:00:00Z")));
}

// A writer killed in the middle of a record leaves the history readable with
// every record it had committed.
TEST_F(HistoryStoreTest, ACrashBetweenTwoWritesLeavesAReadableHistory) {
    {
        const auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(
            store->record(recordAt("2026-03-02T15:00:00Z", 1), utc("2026-03-02T15:00:00Z")));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crash"));
        db.setDatabaseName(path());
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN"));
            q.exec(
                QStringLiteral("INSERT INTO records (broker, at, total, dayChange, tradingDay) "
                               "VALUES ('public', 1, 2, 3, '2026-03-02')"));
        }
        ::_exit(0);  // no commit, no close: as if the process died here
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto store = HistoryStore::open(path(), HistoryStore::Mode::readOnly);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->records(BrokerKind::publicBroker).size(), 1);
}

TEST_F(HistoryStoreTest, AFolderThatCannotHoldTheFileGivesNoStore) {
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(HistoryStore::open(blocker.fileName() + QStringLiteral("/history.sqlite")));
}

// Two processes making the history at once, each with a record to keep:
// both records are there, round after round, each round on a fresh folder.
TEST(HistoryStoreProcessesTest, TwoWritersMakingTheHistoryAtOnceKeepBothRecords) {
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2] = {};
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                ::close(start[1]);
                char go = 0;
                // Both begin when the parent closes its end.
                [[maybe_unused]] const auto ignored = ::read(start[0], &go, 1);
                auto store = HistoryStore::open(path);
                const HistoryRecord record =
                    recordAt(i == 0 ? "2026-03-02T15:00:00Z" : "2026-03-02T15:01:00Z", 1000 + i);
                const bool kept = store && store->record(record, record.at);
                store.reset();
                ::_exit(kept ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const auto store = HistoryStore::open(path, HistoryStore::Mode::readOnly);
        ASSERT_TRUE(store) << "round " << round;
        QList<double> totals;
        for (const HistoryRecord& r : store->records(BrokerKind::publicBroker)) {
            totals.append(r.total);
        }
        EXPECT_EQ(totals, (QList<double>{1000, 1001})) << "round " << round;
    }
}

const QString version1Records = QStringLiteral(
    "CREATE TABLE records (id INTEGER PRIMARY KEY, broker TEXT NOT NULL, at INTEGER NOT NULL, "
    "total REAL NOT NULL, dayChange REAL NOT NULL, cash REAL)");

// A reader never runs a query SQLite refused (Qt would run nothing and
// report only that the values bound do not match): a file a writer has made
// but not yet given its tables is no history yet, an older one waits for a
// writer, and a broken one fails with SQLite's own reason.
TEST_F(HistoryStoreTest, AReaderRunsNoQueryOnTablesThatAreNotThere) {
    StoreMessages messages;
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // as a writer leaves it before its schema
    }
    auto failure = HistoryStore::Failure::unreadable;
    EXPECT_FALSE(HistoryStore::open(path(), HistoryStore::Mode::readOnly, &failure));
    EXPECT_EQ(failure, HistoryStore::Failure::noHistory);
    EXPECT_TRUE(messages.lines().isEmpty()) << messages.lines().join('\n').toStdString();

    runOn(path(), {version1Records, QStringLiteral("PRAGMA user_version = 1")});
    EXPECT_FALSE(HistoryStore::open(path(), HistoryStore::Mode::readOnly, &failure));
    EXPECT_EQ(failure, HistoryStore::Failure::olderVersion);

    // Version 2 in name, without its column.
    runOn(path(), {QStringLiteral("PRAGMA user_version = 2")});
    const auto store = HistoryStore::open(path(), HistoryStore::Mode::readOnly);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->dailyCloses(BrokerKind::publicBroker), std::nullopt);
    EXPECT_TRUE(store->readings(BrokerKind::publicBroker, utc("2026-03-02T00:00:00Z")).isEmpty());
    const QStringList lines = messages.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("no such column: tradingDay")).size(), 2)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Parameter count")).isEmpty())
        << lines.join('\n').toStdString();
}

// Rows planted with texts far longer than the store writes, or with texts
// where it writes figures: readers leave them out in the query itself, so
// their texts never reach the program. A text that begins with a NUL, which
// SQLite's length() counts as empty, is caught too.
TEST_F(HistoryStoreTest, PlantedLongTextsAreNeverRead) {
    {
        const auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(
            store->record(recordAt("2026-03-02T15:00:00Z", 1000), utc("2026-03-02T15:00:00Z")));
    }
    constexpr qint64 textBytes = 8 << 20;
    const QString big = QStringLiteral("hex(zeroblob(%1))").arg(textBytes / 2);
    const QString nulBig = QStringLiteral("char(0) || ") + big;
    // Not a number, which a column for figures would take as one.
    const QString word = QStringLiteral("'x' || ") + big;
    // Later the same day than the record kept: any of them read would be the day's close.
    const QString insert = QStringLiteral(
        "INSERT INTO records (broker, at, total, dayChange, cash, tradingDay) VALUES (%1, %2, %3, "
        "1, %4, %5)");
    const qint64 at = utc("2026-03-02T16:00:00Z").toMSecsSinceEpoch();
    runOn(path(),
          {
              insert.arg(QStringLiteral("'public' || ") + big)
                  .arg(at)
                  .arg(1)
                  .arg(QStringLiteral("NULL"), QStringLiteral("'2026-03-02'")),
              insert.arg(QStringLiteral("'public'"))
                  .arg(at + 1)
                  .arg(2)
                  .arg(QStringLiteral("NULL"), big),
              insert.arg(QStringLiteral("'public'"))
                  .arg(at + 2)
                  .arg(3)
                  .arg(QStringLiteral("NULL"), nulBig),
              insert.arg(QStringLiteral("'public'"))
                  .arg(at + 3)
                  .arg(word)
                  .arg(QStringLiteral("NULL"), QStringLiteral("'2026-03-02'")),
              insert.arg(QStringLiteral("'public'"))
                  .arg(at + 4)
                  .arg(5)
                  .arg(nulBig, QStringLiteral("'2026-03-02'")),
              QStringLiteral("INSERT INTO holdings (record, account, symbol, quantity, value) "
                             "VALUES (1, %1, 'X', 1, 1)")
                  .arg(big),
              QStringLiteral("INSERT INTO holdings (record, account, symbol, quantity, value) "
                             "VALUES (1, 'Brokerage', %1, 1, 1)")
                  .arg(nulBig),
              QStringLiteral("INSERT INTO holdings (record, account, symbol, quantity, value) "
                             "VALUES (1, 'Brokerage', 'Y', %1, 1)")
                  .arg(word),
          });
    ASSERT_GT(QFileInfo(path()).size() + QFileInfo(path() + QStringLiteral("-wal")).size(),
              7 * textBytes);

    const auto store = HistoryStore::open(path(), HistoryStore::Mode::readOnly);
    ASSERT_TRUE(store);
    ASSERT_TRUE(resetPeakResident());
    const qint64 before = peakResident();
    const auto closes = store->dailyCloses({});
    const auto records = store->records(BrokerKind::publicBroker);
    const auto readings = store->readings(BrokerKind::publicBroker, utc("2026-03-02T00:00:00Z"));
    const qint64 grown = peakResident() - before;

    EXPECT_EQ(closes,
              (QList<DailyClose>{{QDate(2026, 3, 2), BrokerKind::publicBroker, 1000, 10, 50}}));
    EXPECT_EQ(records, (QList<HistoryRecord>{recordAt("2026-03-02T15:00:00Z", 1000)}));
    EXPECT_EQ(readings,
              (QList<ValuePoint>{{QDate(2026, 3, 2), utc("2026-03-02T15:00:00Z"), 1000}}));
    // SQLite holds one text at a time to measure it; read, the eight would
    // take over 100 MB as Qt's strings.
    EXPECT_LT(grown, 3 * textBytes) << grown;
}

// The store cuts texts to what its readers take: a longer account or symbol
// is kept shortened, never refused later.
TEST_F(HistoryStoreTest, LongTextsAreWrittenWithinTheReadersBounds) {
    const auto store = open();
    ASSERT_TRUE(store);
    HistoryRecord record = recordAt("2026-03-02T15:00:00Z", 1000);
    record.holdings = {{QString(1000, u'a'), QString(1000, u'S'), 1, 1}};
    ASSERT_TRUE(store->record(record, record.at));
    const auto read = store->records(BrokerKind::publicBroker);
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read[0].holdings.size(), 1);
    EXPECT_EQ(read[0].holdings[0].account.size(), HistoryStore::maxAccountLength);
    EXPECT_EQ(read[0].holdings[0].symbol.size(), HistoryStore::maxSymbolLength);
}

}  // namespace
}  // namespace holdara
