#include "store/history_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include "market/market_calendar.h"
#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

// SQLite's result codes that Qt reports as the native error code.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

constexpr qint64 thinAfterMs = 7LL * 24 * 3600 * 1000;
constexpr qint64 quarterHourMs = 15LL * 60 * 1000;

QString newConnectionName() {
    static std::atomic<int> count{0};
    return QStringLiteral("holdara-history-%1").arg(++count);
}

bool isNotADatabase(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt();
    return code == sqliteNotADatabase || code == sqliteCorrupt;
}

QString rawBroker(BrokerKind broker) {
    return QString::fromLatin1(rawValue(broker));
}

std::optional<BrokerKind> brokerOf(const QVariant& raw) {
    const QByteArray bytes = raw.toString().toLatin1();
    return brokerKindFromRaw(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The trading day whose figures a record holds: the session under way or
// closed that day, else (before an open, on a weekend or a holiday) the last
// one that closed.
QString tradingDay(const QDateTime& at) {
    const MarketSession session = marketSession(marketDate(at));
    const QDate day =
        !session.closed && at >= session.open ? session.date : marketDate(lastMarketClose(at));
    return day.toString(Qt::ISODate);
}

std::optional<double> optionalNumber(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toDouble();
}

QVariant nullable(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// Moves a file that is not a database out of the way, with its journal files.
void moveAside(const QString& path) {
    const QString suffix =
        QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (const QString& part : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // rename(2) moves a link itself, where QFile would look at its target.
        ::rename(QFile::encodeName(path + part).constData(),
                 QFile::encodeName(path + part + suffix).constData());
    }
    qCWarning(lcStore) << "The value history was not a database; it was moved aside to" << suffix;
}

// Makes the file before SQLite does, readable by the user alone like the snapshots.
bool createPrivately(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    struct stat existing {};
    return errno == EEXIST && ::lstat(name.constData(), &existing) == 0 &&
           S_ISREG(existing.st_mode);
}

bool run(QSqlQuery& query, const QString& statement) {
    if (query.exec(statement)) return true;
    qCWarning(lcStore) << "History statement failed:" << query.lastError().text();
    return false;
}

// The schema's steps; step N brings version N-1 to N.
bool createTables(QSqlQuery& q) {
    return run(q, QStringLiteral("CREATE TABLE records (id INTEGER PRIMARY KEY, "
                                 "broker TEXT NOT NULL, at INTEGER NOT NULL, "
                                 "total REAL NOT NULL, dayChange REAL NOT NULL, cash REAL)")) &&
           run(q, QStringLiteral("CREATE TABLE holdings (record INTEGER NOT NULL REFERENCES "
                                 "records(id) ON DELETE CASCADE, account TEXT NOT NULL, "
                                 "symbol TEXT NOT NULL, quantity REAL NOT NULL, "
                                 "value REAL NOT NULL)")) &&
           run(q, QStringLiteral("CREATE INDEX holdings_record ON holdings(record)"));
}

// The trading day of each record, for daily closes and thinning.
bool addTradingDays(QSqlQuery& q) {
    if (!run(q, QStringLiteral("ALTER TABLE records ADD COLUMN tradingDay TEXT NOT NULL "
                               "DEFAULT ''")) ||
        !run(q, QStringLiteral("SELECT id, at FROM records"))) {
        return false;
    }
    QList<std::pair<qint64, QString>> days;
    while (q.next()) {
        days.append({q.value(0).toLongLong(),
                     tradingDay(QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC))});
    }
    q.prepare(QStringLiteral("UPDATE records SET tradingDay = ? WHERE id = ?"));
    for (const auto& [id, day] : days) {
        q.addBindValue(day);
        q.addBindValue(id);
        if (!q.exec()) return false;
    }
    return run(q, QStringLiteral("CREATE INDEX records_day ON records(broker, tradingDay, at)"));
}

}  // namespace

HistoryRecord HistoryRecord::of(const PortfolioSnapshot& snapshot) {
    HistoryRecord record{
        snapshot.broker,     snapshot.outcome().valuesAsOf.value_or(snapshot.updatedAt),
        snapshot.totalValue, snapshot.dayChangeValue,
        snapshot.cash,       {}};
    record.holdings.reserve(snapshot.positions.size());
    for (const Position& position : snapshot.positions) {
        record.holdings.append({position.displayAccountName(), position.symbol, position.quantity,
                                position.effectiveValue()});
    }
    return record;
}

HistoryStore::HistoryStore(QString connection) : connection_(std::move(connection)) {}

HistoryStore::~HistoryStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase HistoryStore::database() const {
    return QSqlDatabase::database(connection_, false);
}

std::optional<QString> HistoryStore::defaultPath() {
    const SharedFolder group = SharedFolder::current();
    if (!group.folderPath) return std::nullopt;
    return *group.folderPath + u'/' + QLatin1String(fileName);
}

std::unique_ptr<HistoryStore> HistoryStore::open(const QString& path, Mode mode) {
    const bool writing = mode == Mode::readWrite;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QFileInfo info(path);
        // Only a plain file of ours is opened: a link could point anywhere.
        if (info.isSymLink() || (info.exists() && !info.isFile())) {
            if (!writing) return nullptr;
            moveAside(path);
        }
        if (!writing && !QFileInfo::exists(path)) return nullptr;
        if (writing && !createPrivately(path)) {
            qCWarning(lcStore) << "The value history cannot be created:" << strerror(errno);
            return nullptr;
        }
        std::unique_ptr<HistoryStore> store(new HistoryStore(newConnectionName()));
        bool readable = true;
        bool notADatabase = false;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->connection_);
            db.setDatabaseName(path);
            db.setConnectOptions(
                writing ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000")
                        : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
            if (!db.open()) {
                qCWarning(lcStore)
                    << "The value history cannot be opened:" << db.lastError().text();
                return nullptr;
            }
            QSqlQuery probe(db);
            // The first read of the schema tells a file that is not a database.
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                const QSqlError error = probe.lastError();
                probe.finish();
                qCWarning(lcStore) << "The value history cannot be read:" << error.text();
                readable = false;
                notADatabase = isNotADatabase(error);
            }
        }
        if (!readable) {
            if (!notADatabase || !writing || attempt > 0) return nullptr;
            store.reset();  // closes the connection before its file moves
            moveAside(path);
            continue;
        }
        {
            QSqlDatabase db = store->database();
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) return nullptr;
            if (writing && !probe.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
                qCWarning(lcStore) << "The value history is locked:" << probe.lastError().text();
                return nullptr;
            }
        }
        if (writing && !store->migrate()) return nullptr;
        return store;
    }
    return nullptr;
}

int HistoryStore::version() const {
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool HistoryStore::migrate() {
    const int current = version();
    // A version that cannot be read (a full disk, a damaged file) names no
    // step to start from.
    if (current < 0) {
        qCWarning(lcStore) << "The value history's version cannot be read; it is left as it is";
        return false;
    }
    if (current > schemaVersion) {
        qCWarning(lcStore)
            << "The value history was written by a newer Holdara; it is left as it is";
        return false;
    }
    using Step = bool (*)(QSqlQuery&);
    const Step steps[] = {createTables, addTradingDays};
    static_assert(std::size(steps) == size_t(schemaVersion));
    QSqlDatabase db = database();
    for (int next = current + 1; next <= schemaVersion; ++next) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        const bool done =
            steps[next - 1](q) && run(q, QStringLiteral("PRAGMA user_version = %1").arg(next));
        q.finish();
        if (!done || !db.commit()) {
            db.rollback();
            qCWarning(lcStore) << "The value history could not be brought to version" << next;
            return false;
        }
    }
    return true;
}

bool HistoryStore::record(const HistoryRecord& record, const QDateTime& now) {
    if (!std::isfinite(record.total) || !std::isfinite(record.dayChange) || !record.at.isValid()) {
        qCWarning(lcStore) << "A record without finite figures or a time is not kept";
        return false;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        qCWarning(lcStore) << "The value history is busy:" << db.lastError().text();
        return false;
    }
    bool done = false;
    {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("INSERT INTO records (broker, at, total, dayChange, cash, "
                           "tradingDay) VALUES (?, ?, ?, ?, ?, ?)"));
        q.addBindValue(rawBroker(record.broker));
        q.addBindValue(record.at.toMSecsSinceEpoch());
        q.addBindValue(record.total);
        q.addBindValue(record.dayChange);
        const bool finiteCash = record.cash && std::isfinite(*record.cash);
        q.addBindValue(nullable(finiteCash ? record.cash : std::nullopt));
        q.addBindValue(tradingDay(record.at));
        done = q.exec();
        const QVariant id = q.lastInsertId();
        q.prepare(
            QStringLiteral("INSERT INTO holdings (record, account, symbol, quantity, value) "
                           "VALUES (?, ?, ?, ?, ?)"));
        for (const HistoryHolding& holding : record.holdings) {
            if (!done) break;
            if (!std::isfinite(holding.quantity) || !std::isfinite(holding.value)) continue;
            q.addBindValue(id);
            q.addBindValue(holding.account);
            q.addBindValue(holding.symbol);
            q.addBindValue(holding.quantity);
            q.addBindValue(holding.value);
            done = q.exec();
        }
        if (!done)
            qCWarning(lcStore) << "Recording the value history failed:" << q.lastError().text();
    }
    done = done && thin(now) && db.commit();
    if (!done) db.rollback();
    return done;
}

bool HistoryStore::thin(const QDateTime& now) {
    QSqlQuery q(database());
    // Older than a week, a broker keeps its last record of each trading day
    // and of each quarter hour.
    q.prepare(QStringLiteral(
        "DELETE FROM records WHERE at < :cutoff "
        "AND id NOT IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY broker, "
        "tradingDay ORDER BY at DESC, id DESC) AS n FROM records) WHERE n = 1) "
        "AND id NOT IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY broker, "
        "at / :quarter ORDER BY at DESC, id DESC) AS n FROM records) WHERE n = 1)"));
    q.bindValue(QStringLiteral(":cutoff"), now.toMSecsSinceEpoch() - thinAfterMs);
    q.bindValue(QStringLiteral(":quarter"), quarterHourMs);
    if (q.exec()) return true;
    qCWarning(lcStore) << "Thinning the value history failed:" << q.lastError().text();
    return false;
}

QList<HistoryRecord> HistoryStore::records(BrokerKind broker) const {
    QList<HistoryRecord> out;
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("SELECT id, at, total, dayChange, cash FROM records WHERE broker = ? "
                       "ORDER BY at, id"));
    q.addBindValue(rawBroker(broker));
    if (!q.exec()) return out;
    QList<qint64> ids;
    while (q.next()) {
        ids.append(q.value(0).toLongLong());
        out.append({broker,
                    QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC),
                    q.value(2).toDouble(),
                    q.value(3).toDouble(),
                    optionalNumber(q.value(4)),
                    {}});
    }
    q.prepare(
        QStringLiteral("SELECT account, symbol, quantity, value FROM holdings "
                       "WHERE record = ? ORDER BY rowid"));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        q.addBindValue(ids[i]);
        if (!q.exec()) continue;
        while (q.next()) {
            out[i].holdings.append({q.value(0).toString(), q.value(1).toString(),
                                    q.value(2).toDouble(), q.value(3).toDouble()});
        }
    }
    return out;
}

QList<DailyClose> HistoryStore::dailyCloses(std::optional<BrokerKind> broker,
                                            std::optional<QDate> from,
                                            std::optional<QDate> to) const {
    QList<DailyClose> out;
    QSqlQuery q(database());
    // Each broker's last record of each day: the first of its day, newest first.
    q.prepare(QStringLiteral(
        "SELECT tradingDay, broker, total, dayChange, cash FROM (SELECT tradingDay, broker, "
        "total, dayChange, cash, ROW_NUMBER() OVER (PARTITION BY broker, tradingDay ORDER BY at "
        "DESC, id DESC) AS n FROM records WHERE (:anyBroker = 1 OR broker = :broker) "
        "AND tradingDay >= :from AND tradingDay <= :to) WHERE n = 1 ORDER BY tradingDay, broker"));
    q.bindValue(QStringLiteral(":anyBroker"), broker ? 0 : 1);
    q.bindValue(QStringLiteral(":broker"), broker ? rawBroker(*broker) : QString());
    q.bindValue(QStringLiteral(":from"), from ? from->toString(Qt::ISODate) : QStringLiteral("0"));
    q.bindValue(QStringLiteral(":to"), to ? to->toString(Qt::ISODate) : QStringLiteral("9"));
    if (!q.exec()) {
        qCWarning(lcStore) << "Reading the value history failed:" << q.lastError().text();
        return out;
    }
    while (q.next()) {
        const auto kind = brokerOf(q.value(1));
        if (!kind) continue;
        out.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), *kind,
                    q.value(2).toDouble(), q.value(3).toDouble(), optionalNumber(q.value(4))});
    }
    return out;
}

QList<ValuePoint> HistoryStore::readings(BrokerKind broker, const QDateTime& since) const {
    QList<ValuePoint> out;
    QSqlQuery q(database());
    // With max(), SQLite takes the other columns from the row that has it.
    q.prepare(QStringLiteral(
        "SELECT tradingDay, max(at), total FROM records WHERE broker = :broker AND at >= :since "
        "GROUP BY at / :quarter ORDER BY 2"));
    q.bindValue(QStringLiteral(":quarter"), quarterHourMs);
    q.bindValue(QStringLiteral(":broker"), rawBroker(broker));
    q.bindValue(QStringLiteral(":since"), since.toMSecsSinceEpoch());
    if (!q.exec()) {
        qCWarning(lcStore) << "Reading the value history failed:" << q.lastError().text();
        return out;
    }
    while (q.next()) {
        out.append({QDate::fromString(q.value(0).toString(), Qt::ISODate),
                    QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC),
                    q.value(2).toDouble()});
    }
    return out;
}

}  // namespace holdara
