#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "model/portfolio_snapshot.h"
#include "model/snapshot_bounds.h"
#include "model/value_series.h"

class QSqlDatabase;

namespace holdara {

// One holding as the history keeps it.
struct HistoryHolding {
    QString account;
    QString symbol;
    double quantity = 0;
    double value = 0;

    bool operator==(const HistoryHolding&) const = default;
};

// A broker's figures at one time.
struct HistoryRecord {
    BrokerKind broker = BrokerKind::fidelity;
    QDateTime at;
    double total = 0;
    double dayChange = 0;
    std::optional<double> cash;
    QList<HistoryHolding> holdings;

    bool operator==(const HistoryRecord&) const = default;

    // The snapshot's figures at the time they were read.
    static HistoryRecord of(const PortfolioSnapshot& snapshot);
};

// A broker's last record of a trading day.
struct DailyClose {
    QDate day;  // the trading day, in New York
    BrokerKind broker = BrokerKind::fidelity;
    double total = 0;
    double dayChange = 0;
    std::optional<double> cash;

    bool operator==(const DailyClose&) const = default;
};

// The value history in one SQLite file beside the snapshots (history.sqlite),
// for the application to write and every program to read. Each trading day's
// last record is kept for good; older than a week, a day keeps one record per
// quarter hour. A connection belongs to the thread that opened it.
class HistoryStore {
public:
    static constexpr int schemaVersion = 2;
    static constexpr const char* fileName = "history.sqlite";

    enum class Mode { readWrite, readOnly };

    // Why no store was opened.
    enum class Failure {
        noHistory,         // to read: no file yet, or nothing recorded in it yet
        cannotCreate,      // the folder cannot hold the file
        unreadable,        // SQLite cannot read it (permissions, not a database, a broken file)
        unfinishedWrites,  // writes left in its journal that a read-only folder cannot finish
        busy,              // another connection holds the write lock past the busy wait
        olderVersion,      // to read: not yet brought up to date by a writer
        newerVersion,      // to write: a newer Holdara made it
    };
    static QString description(Failure failure);

    // The longest texts the store writes: a bounded snapshot's account names
    // (with the two marks that isolate right-to-left text) and symbols.
    // Readers refuse rows with longer ones.
    static constexpr qsizetype maxAccountLength = SnapshotBounds::nameLength + 2;
    static constexpr qsizetype maxSymbolLength = SnapshotBounds::symbolLength;

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // The file in the shared folder; absent without one.
    static std::optional<QString> defaultPath();

    // Opens the file, creating it (owner-only) and bringing its schema up to
    // date when writing, under SQLite's write lock so that two processes
    // creating it at once both find it made. A file that is not a database is
    // moved aside (to "<name>.unreadable-<time>"), never overwritten, and a
    // new one made. To read, a file in a folder that cannot be written is
    // read as it stands (SQLite's journal index cannot be made beside it).
    // Null, with the reason logged and given in `failure`, when it cannot be
    // opened.
    static std::unique_ptr<HistoryStore> open(const QString& path, Mode mode = Mode::readWrite,
                                              Failure* failure = nullptr);

    // Adds a record in one transaction and thins what is older than a week
    // before `now`; false, with the reason logged, when it could not.
    bool record(const HistoryRecord& record, const QDateTime& now);

    // Every record of a broker, oldest first, with its holdings. Readers
    // skip rows the store would not have written (texts over its lengths,
    // figures that are not numbers), so a planted file cannot make them
    // hold more than the store writes.
    QList<HistoryRecord> records(BrokerKind broker) const;
    // The daily closes, by day then broker, of one broker or all, within the
    // days given (both included); none, with the reason logged, when the
    // query fails.
    std::optional<QList<DailyClose>> dailyCloses(std::optional<BrokerKind> broker,
                                                 std::optional<QDate> from = {},
                                                 std::optional<QDate> to = {}) const;
    // A broker's total at its last record of each quarter hour since `since`,
    // oldest first: the readings of a day, few enough to draw.
    QList<ValuePoint> readings(BrokerKind broker, const QDateTime& since) const;
    int version() const;

private:
    explicit HistoryStore(QString connection);
    QSqlDatabase database() const;
    bool migrate(Failure& failure);
    bool thin(const QDateTime& now);

    QString connection_;
};

}  // namespace holdara
