#include "store/keyring_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDateTime>
#include <map>
#include <memory>
#include <utility>

#include "base/blocking_wait.h"
#include "store/keyring_backend.h"
#include "store/keyring_item_stamp.h"
#include "store/store_log.h"

namespace holdara {

KeyringError KeyringError::status(int code, const QString& backendMessage) {
    return KeyringError(
        Kind::status, code,
        backendMessage.isEmpty()
            ? QCoreApplication::translate("KeyringError", "Keyring error %1").arg(code)
            : backendMessage);
}

KeyringError KeyringError::encoding() {
    return KeyringError(
        Kind::encoding, 0,
        QCoreApplication::translate("KeyringError", "Could not encode the keyring value."));
}

QString KeyringStore::account(Key key) {
    switch (key) {
        case Key::publicSecret:
            return QStringLiteral("public.secret");
        case Key::publicToken:
            return QStringLiteral("public.token");
        case Key::fidelityCookies:
            return QStringLiteral("fidelity.cookies");
    }
    return {};
}

namespace {

template <class JobType>
std::unique_ptr<JobType> makeJob(KeyringStore::Key key) {
    auto job = std::make_unique<JobType>(QLatin1String(KeyringStore::service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(KeyringStore::account(key));
    return job;
}

// Starts the job; the keyring library picks its backend at its first start.
void start(QKeychain::Job& job) {
    static bool picked = false;
    if (std::exchange(picked, true) || !sessionKeyringBackend().hideDesktop) {
        job.start();
        return;
    }
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("XDG_CURRENT_DESKTOP");
    job.start();
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

// Runs the job to its end; false when the wallet did not answer in time (the
// job then ends on its own).
template <class JobType>
QCoro::Task<bool> run(std::unique_ptr<JobType>& job) {
    // Started from the event loop, so the finished signal cannot fire before we wait for it.
    QMetaObject::invokeMethod(
        job.get(), [started = job.get()] { start(*started); }, Qt::QueuedConnection);
    const auto within = sessionKeyringBackend().answerWithin;
    if (!within) {
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        co_return true;
    }
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, *within);
    if (finished) co_return true;
    qCDebug(lcStore) << "The wallet did not answer within" << within->count() << "ms";
    job.release()->setAutoDelete(true);
    co_return false;
}

KeyringError walletNotAnswering() {
    return KeyringError::status(
        -1,
        QCoreApplication::translate("KeyringError", "Open or create your wallet, then try again."));
}

// What this process last read of each item, with the item's stamp then. The
// keyring library keeps every secret reply it receives for good, and a tray
// application reads the same items on every refresh for weeks: an item whose
// stamp is unchanged is answered from here. Used from the main thread only.
struct Remembered {
    KeyringItemStamp stamp;
    QByteArray data;
};

std::map<KeyringStore::Key, Remembered>& remembered() {
    static std::map<KeyringStore::Key, Remembered> items;
    return items;
}

QCoro::Task<std::optional<KeyringItemStamp>> stampOf(KeyringStore::Key key) {
    return KeyringItemStamp::of(QLatin1String(KeyringStore::service), KeyringStore::account(key));
}

// Another program may still replace the item within the second it was last
// changed in, and leave the same stamp: such a stamp vouches for nothing yet.
bool settled(const KeyringItemStamp& stamp) {
    return stamp.modified < quint64(QDateTime::currentSecsSinceEpoch());
}

const QByteArray* rememberedFor(KeyringStore::Key key,
                                const std::optional<KeyringItemStamp>& stamp) {
    const auto found = remembered().find(key);
    if (!stamp || found == remembered().end() || found->second.stamp != *stamp) return nullptr;
    return &found->second.data;
}

// A failure other than a missing item: the callers take any failure for one.
void logUnlessAbsent(const QKeychain::Job& job, const char* step) {
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) return;
    qCDebug(lcStore).noquote() << step << job.key() << "failed:" << int(job.error())
                               << job.errorString();
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> KeyringStore::getData(Key key) {
    const std::optional<KeyringItemStamp> stamp = co_await stampOf(key);
    if (const QByteArray* data = rememberedFor(key, stamp)) co_return *data;
    remembered().erase(key);
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    const bool answered = co_await run(job);
    if (!answered) co_return std::nullopt;
    logUnlessAbsent(*job, "Reading the keyring item");
    if (job->error() != QKeychain::NoError) co_return std::nullopt;
    // Stamped before the read: a change in between shows as a new stamp.
    if (stamp && settled(*stamp)) remembered()[key] = {*stamp, job->binaryData()};
    co_return job->binaryData();
}

QCoro::Task<void> KeyringStore::setData(QByteArray data, Key key) {
    // Writing the value the item already holds would only churn the keyring.
    const std::optional<KeyringItemStamp> stamp = co_await stampOf(key);
    if (const QByteArray* stored = rememberedFor(key, stamp); stored && *stored == data) {
        co_return;
    }
    co_await remove(key);
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setBinaryData(data);
    const bool answered = co_await run(job);
    if (!answered) throw walletNotAnswering();
    if (job->error() != QKeychain::NoError) {
        throw KeyringError::status(int(job->error()), job->errorString());
    }
}

QCoro::Task<void> KeyringStore::remove(Key key) {
    remembered().erase(key);
    auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    const bool answered = co_await run(job);
    if (!answered) co_return;
    logUnlessAbsent(*job, "Removing the keyring item");
}

namespace KeyringSync {

std::optional<QByteArray> getData(KeyringStore::Key key) {
    return waitBlocking(KeyringStore::getData(key));
}

void setData(const QByteArray& data, KeyringStore::Key key) {
    waitBlocking(KeyringStore::setData(data, key));
}

void remove(KeyringStore::Key key) {
    waitBlocking(KeyringStore::remove(key));
}

}  // namespace KeyringSync

}  // namespace holdara
