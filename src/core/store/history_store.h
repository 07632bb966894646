#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "model/portfolio_snapshot.h"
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

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // The file in the shared folder; absent without one.
    static std::optional<QString> defaultPath();

    // Opens the file, creating it (owner-only) and bringing its schema up to
    // date when writing. A file that is not a database is moved aside (to
    // "<name>.unreadable-<time>"), never overwritten, and a new one made. Null,
    // with the reason logged, when it cannot be opened: a locked database, a
    // read-only folder, or, to read, no file yet.
    static std::unique_ptr<HistoryStore> open(const QString& path, Mode mode = Mode::readWrite);

    // Adds a record in one transaction and thins what is older than a week
    // before `now`; false, with the reason logged, when it could not.
    bool record(const HistoryRecord& record, const QDateTime& now);

    // Every record of a broker, oldest first, with its holdings.
    QList<HistoryRecord> records(BrokerKind broker) const;
    // The daily closes, by day then broker, of one broker or all, within the
    // days given (both included).
    QList<DailyClose> dailyCloses(std::optional<BrokerKind> broker, std::optional<QDate> from = {},
                                  std::optional<QDate> to = {}) const;
    // A broker's total at its last record of each quarter hour since `since`,
    // oldest first: the readings of a day, few enough to draw.
    QList<ValuePoint> readings(BrokerKind broker, const QDateTime& since) const;
    int version() const;

private:
    explicit HistoryStore(QString connection);
    QSqlDatabase database() const;
    bool migrate();
    bool thin(const QDateTime& now);

    QString connection_;
};

}  // namespace holdara
