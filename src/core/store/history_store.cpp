#include "store/history_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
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

// SQLite's primary result codes; Qt reports the extended code as the native one.
constexpr int sqliteBusy = 5;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

constexpr qint64 thinAfterMs = 7LL * 24 * 3600 * 1000;
constexpr qint64 quarterHourMs = 15LL * 60 * 1000;
constexpr int maxBrokerLength = 16;

// At most `units` UTF-16 code units, in the file's bytes: a unit takes at
// most three bytes in UTF-8 and two in UTF-16. Bytes, as length() of a text
// stops at its first NUL.
QString textWithin(const char* column, qsizetype units) {
    return QStringLiteral("length(CAST(%1 AS BLOB)) <= %2")
        .arg(QLatin1String(column))
        .arg(units * 3);
}

// A row as the store writes it. Readers ask for no other, so that a planted
// file cannot hand them texts of any length: SQLite measures each text by
// itself, one at a time, and typeof() does not even load the value.
const QString& writtenRecord() {
    static const QString condition =
        QStringLiteral(
            "typeof(at) = 'integer' AND typeof(total) IN ('integer', 'real') "
            "AND typeof(dayChange) IN ('integer', 'real') "
            "AND typeof(cash) IN ('integer', 'real', 'null') AND %1 "
            "AND typeof(tradingDay) = 'text' AND %2")
            .arg(textWithin("broker", maxBrokerLength), textWithin("tradingDay", 10));
    return condition;
}

const QString& writtenHolding() {
    static const QString condition = QStringLiteral(
                                         "%1 AND %2 AND typeof(quantity) IN ('integer', 'real') "
                                         "AND typeof(value) IN ('integer', 'real')")
                                         .arg(textWithin("account", HistoryStore::maxAccountLength),
                                              textWithin("symbol", HistoryStore::maxSymbolLength));
    return condition;
}

QString newConnectionName() {
    static std::atomic<int> count{0};
    return QStringLiteral("holdara-history-%1").arg(++count);
}

int primaryCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xff;
}

bool isNotADatabase(const QSqlError& error) {
    const int code = primaryCode(error);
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

// A statement SQLite refuses (a table or column missing) must not run: Qt
// would run nothing and report only that the values bound do not match.
bool prepare(QSqlQuery& query, const QString& statement) {
    if (query.prepare(statement)) return true;
    qCWarning(lcStore) << "A history statement was refused:" << query.lastError().text();
    return false;
}

// Opens the connection and reads the schema, the first read, which tells a
// file that is not a database; the error when either fails.
std::optional<QSqlError> connect(const QString& connection, const QString& name,
                                 const QString& options) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(name);
    db.setConnectOptions(options);
    if (!db.open()) return db.lastError();
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return std::nullopt;
    const QSqlError error = probe.lastError();
    probe.finish();
    return error;
}

bool folderIsWritable(const QString& path) {
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

// The file as it stands, for a folder SQLite cannot make its journal's index
// in: nothing can change the file there, so SQLite may read it without locks.
QString immutableUri(const QString& path) {
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    return uri.toString(QUrl::FullyEncoded);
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
        !run(q, QStringLiteral("SELECT id, at FROM records WHERE typeof(at) = 'integer'"))) {
        return false;
    }
    QList<std::pair<qint64, QString>> days;
    while (q.next()) {
        days.append({q.value(0).toLongLong(),
                     tradingDay(QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC))});
    }
    if (!prepare(q, QStringLiteral("UPDATE records SET tradingDay = ? WHERE id = ?"))) return false;
    for (const auto& [id, day] : days) {
        q.addBindValue(day);
        q.addBindValue(id);
        if (!q.exec()) return false;
    }
    return run(q, QStringLiteral("CREATE INDEX records_day ON records(broker, tradingDay, at)"));
}

// Going over to WAL takes the file's exclusive lock, and SQLite answers busy
// at once, without its busy wait, while another process opens the same new
// file: asked again for up to about two seconds, as the busy wait would.
bool switchToWal(QSqlQuery& query) {
    for (int attempt = 0;; ++attempt) {
        if (query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) return true;
        if (attempt == 40) return false;
        ::usleep(50'000);
    }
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

QString HistoryStore::description(Failure failure) {
    switch (failure) {
        case Failure::noHistory:
            return QCoreApplication::translate("HistoryStore", "No values have been recorded yet.");
        case Failure::cannotCreate:
            return QCoreApplication::translate(
                "HistoryStore", "The value history cannot be created in the shared folder.");
        case Failure::unreadable:
            return QCoreApplication::translate("HistoryStore", "The value history cannot be read.");
        case Failure::unfinishedWrites:
            return QCoreApplication::translate(
                "HistoryStore",
                "The value history has writes that were not finished, and its folder is "
                "read-only, so they cannot be read.");
        case Failure::busy:
            return QCoreApplication::translate(
                "HistoryStore", "The value history is busy: another program is writing it.");
        case Failure::olderVersion:
            return QCoreApplication::translate(
                "HistoryStore",
                "The value history is from an older Holdara; it is brought up to date when "
                "Holdara next records values.");
        case Failure::newerVersion:
            return QCoreApplication::translate("HistoryStore",
                                               "The value history was written by a newer Holdara.");
    }
    return {};
}

std::unique_ptr<HistoryStore> HistoryStore::open(const QString& path, Mode mode, Failure* failure) {
    Failure unused{};
    Failure& why = failure ? *failure : unused;
    const bool writing = mode == Mode::readWrite;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QFileInfo info(path);
        // Only a plain file of ours is opened: a link could point anywhere.
        if (info.isSymLink() || (info.exists() && !info.isFile())) {
            if (!writing) {
                why = Failure::unreadable;
                return nullptr;
            }
            moveAside(path);
        }
        if (!writing && !QFileInfo::exists(path)) {
            why = Failure::noHistory;
            return nullptr;
        }
        if (writing && !createPrivately(path)) {
            qCWarning(lcStore) << "The value history cannot be created:" << strerror(errno);
            why = Failure::cannotCreate;
            return nullptr;
        }
        std::unique_ptr<HistoryStore> store(new HistoryStore(newConnectionName()));
        std::optional<QSqlError> error =
            connect(store->connection_, path,
                    writing ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000")
                            : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (error && !writing && !folderIsWritable(path)) {
            // What the journal left is read only through its index, which
            // SQLite cannot make here: reading without it would miss records.
            if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
                qCWarning(lcStore) << "The value history has unfinished writes in a read-only "
                                      "folder";
                why = Failure::unfinishedWrites;
                return nullptr;
            }
            store = std::unique_ptr<HistoryStore>(new HistoryStore(newConnectionName()));
            error = connect(store->connection_, immutableUri(path),
                            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        }
        if (error) {
            qCWarning(lcStore) << "The value history cannot be read:" << error->text();
            if (isNotADatabase(*error) && writing && attempt == 0) {
                store.reset();  // closes the connection before its file moves
                moveAside(path);
                continue;
            }
            why = primaryCode(*error) == sqliteBusy ? Failure::busy : Failure::unreadable;
            return nullptr;
        }
        {
            QSqlDatabase db = store->database();
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
                why = Failure::unreadable;
                return nullptr;
            }
            if (writing && !switchToWal(probe)) {
                qCWarning(lcStore) << "The value history is locked:" << probe.lastError().text();
                why = Failure::busy;
                return nullptr;
            }
        }
        if (writing) {
            if (!store->migrate(why)) return nullptr;
            return store;
        }
        // A reader never prepares a query on tables that are not there yet:
        // a writer may have made the file and not yet its schema.
        const int version = store->version();
        if (version < 0) {
            why = Failure::unreadable;
            return nullptr;
        }
        if (version == 0) {
            why = Failure::noHistory;
            return nullptr;
        }
        if (version < schemaVersion) {
            qCInfo(lcStore) << "The value history is at version" << version
                            << "until a writer brings it up to date";
            why = Failure::olderVersion;
            return nullptr;
        }
        return store;
    }
    why = Failure::unreadable;
    return nullptr;
}

int HistoryStore::version() const {
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool HistoryStore::migrate(Failure& failure) {
    if (version() == schemaVersion) return true;
    using Step = bool (*)(QSqlQuery&);
    const Step steps[] = {createTables, addTradingDays};
    static_assert(std::size(steps) == size_t(schemaVersion));
    QSqlQuery q(database());
    // The write lock first, then the version again: a second process making
    // the history at the same time waits here, then finds it made.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        qCWarning(lcStore) << "The value history is busy:" << q.lastError().text();
        failure = Failure::busy;
        return false;
    }
    const int current = version();
    bool done = current >= 0 && current <= schemaVersion;
    if (current > schemaVersion) {
        qCWarning(lcStore)
            << "The value history was written by a newer Holdara; it is left as it is";
        failure = Failure::newerVersion;
    }
    for (int next = current + 1; done && next <= schemaVersion; ++next) {
        done = steps[next - 1](q);
        if (!done)
            qCWarning(lcStore) << "The value history could not be brought to version" << next;
    }
    done = done && run(q, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    q.finish();
    done = done && run(q, QStringLiteral("COMMIT"));
    if (!done) {
        if (current <= schemaVersion) failure = Failure::unreadable;
        q.exec(QStringLiteral("ROLLBACK"));
    }
    return done;
}

bool HistoryStore::record(const HistoryRecord& record, const QDateTime& now) {
    if (!std::isfinite(record.total) || !std::isfinite(record.dayChange) || !record.at.isValid()) {
        qCWarning(lcStore) << "A record without finite figures or a time is not kept";
        return false;
    }
    QSqlQuery q(database());
    // The write lock at once: a transaction that reads first could find
    // another writer ahead of it with no busy wait left to take.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        qCWarning(lcStore) << "The value history is busy:" << q.lastError().text();
        return false;
    }
    bool done = prepare(q, QStringLiteral("INSERT INTO records (broker, at, total, dayChange, "
                                          "cash, tradingDay) VALUES (?, ?, ?, ?, ?, ?)"));
    if (done) {
        q.addBindValue(rawBroker(record.broker));
        q.addBindValue(record.at.toMSecsSinceEpoch());
        q.addBindValue(record.total);
        q.addBindValue(record.dayChange);
        const bool finiteCash = record.cash && std::isfinite(*record.cash);
        q.addBindValue(nullable(finiteCash ? record.cash : std::nullopt));
        q.addBindValue(tradingDay(record.at));
        done = q.exec();
    }
    const QVariant id = q.lastInsertId();
    done = done && prepare(q, QStringLiteral("INSERT INTO holdings (record, account, symbol, "
                                             "quantity, value) VALUES (?, ?, ?, ?, ?)"));
    for (const HistoryHolding& holding : record.holdings) {
        if (!done) break;
        if (!std::isfinite(holding.quantity) || !std::isfinite(holding.value)) continue;
        q.addBindValue(id);
        // Never longer than the readers take.
        q.addBindValue(boundedText(holding.account, maxAccountLength));
        q.addBindValue(boundedText(holding.symbol, maxSymbolLength));
        q.addBindValue(holding.quantity);
        q.addBindValue(holding.value);
        done = q.exec();
    }
    if (!done) qCWarning(lcStore) << "Recording the value history failed:" << q.lastError().text();
    q.finish();
    done = done && thin(now) && run(q, QStringLiteral("COMMIT"));
    if (!done) q.exec(QStringLiteral("ROLLBACK"));
    return done;
}

bool HistoryStore::thin(const QDateTime& now) {
    QSqlQuery q(database());
    // Older than a week, a broker keeps its last record of each trading day
    // and of each quarter hour.
    if (!prepare(q, QStringLiteral("DELETE FROM records WHERE at < :cutoff "
                                   "AND id NOT IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER "
                                   "(PARTITION BY broker, tradingDay ORDER BY at DESC, id DESC) "
                                   "AS n FROM records) WHERE n = 1) "
                                   "AND id NOT IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER "
                                   "(PARTITION BY broker, at / :quarter ORDER BY at DESC, id "
                                   "DESC) AS n FROM records) WHERE n = 1)"))) {
        return false;
    }
    q.bindValue(QStringLiteral(":cutoff"), now.toMSecsSinceEpoch() - thinAfterMs);
    q.bindValue(QStringLiteral(":quarter"), quarterHourMs);
    if (q.exec()) return true;
    qCWarning(lcStore) << "Thinning the value history failed:" << q.lastError().text();
    return false;
}

QList<HistoryRecord> HistoryStore::records(BrokerKind broker) const {
    QList<HistoryRecord> out;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!prepare(q, QStringLiteral("SELECT id, at, total, dayChange, cash FROM records "
                                   "WHERE broker = ? AND %1 ORDER BY at, id")
                        .arg(writtenRecord()))) {
        return out;
    }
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
    if (!prepare(q, QStringLiteral("SELECT account, symbol, quantity, value FROM holdings "
                                   "WHERE record = ? AND %1 ORDER BY rowid LIMIT %2")
                        .arg(writtenHolding())
                        .arg(SnapshotBounds::maxPositions))) {
        return out;
    }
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

std::optional<QList<DailyClose>> HistoryStore::dailyCloses(std::optional<BrokerKind> broker,
                                                           std::optional<QDate> from,
                                                           std::optional<QDate> to) const {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // Each broker's last record of each day: the first of its day, newest first.
    if (!prepare(q, QStringLiteral("SELECT tradingDay, broker, total, dayChange, cash FROM "
                                   "(SELECT tradingDay, broker, total, dayChange, cash, "
                                   "ROW_NUMBER() OVER (PARTITION BY broker, tradingDay ORDER BY "
                                   "at DESC, id DESC) AS n FROM records WHERE (:anyBroker = 1 OR "
                                   "broker = :broker) AND tradingDay >= :from AND tradingDay <= "
                                   ":to AND %1) WHERE n = 1 ORDER BY tradingDay, broker")
                        .arg(writtenRecord()))) {
        return std::nullopt;
    }
    q.bindValue(QStringLiteral(":anyBroker"), broker ? 0 : 1);
    q.bindValue(QStringLiteral(":broker"), broker ? rawBroker(*broker) : QString());
    q.bindValue(QStringLiteral(":from"), from ? from->toString(Qt::ISODate) : QStringLiteral("0"));
    q.bindValue(QStringLiteral(":to"), to ? to->toString(Qt::ISODate) : QStringLiteral("9"));
    if (!q.exec()) {
        qCWarning(lcStore) << "Reading the value history failed:" << q.lastError().text();
        return std::nullopt;
    }
    QList<DailyClose> out;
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
    q.setForwardOnly(true);
    // With max(), SQLite takes the other columns from the row that has it.
    if (!prepare(q, QStringLiteral("SELECT tradingDay, max(at), total FROM records WHERE broker "
                                   "= :broker AND at >= :since AND %1 GROUP BY at / :quarter "
                                   "ORDER BY 2")
                        .arg(writtenRecord()))) {
        return out;
    }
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
