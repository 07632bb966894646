/*
 * Reads, replaces and deletes three secret items in the desktop keyring through the keychain
 * library's jobs. Each call builds a job for one item, starts it from the event loop and awaits
 * its finished signal. getData turns any error into an empty result, and remove only logs. setData
 * first removes the item, then writes it, and throws KeychainError when the write fails.
 * KeychainSync runs the same coroutines to their end with waitBlocking.
 */
#include "store/keychain_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <memory>

#include "base/blocking_wait.h"
#include "store/store_log.h"

namespace holdara {

// Without a backend message, the description is a translated text with the code: code 5 gives
// "Keychain error 5".
KeychainError KeychainError::status(int code, const QString& backendMessage) {
    return KeychainError(
        Kind::status, code,
        backendMessage.isEmpty()
            ? QCoreApplication::translate("KeychainError", "Keychain error %1").arg(code)
            : backendMessage);
}

KeychainError KeychainError::encoding() {
    return KeychainError(
        Kind::encoding, 0,
        QCoreApplication::translate("KeychainError", "Could not encode Keychain value."));
}

QString KeychainStore::account(Key key) {
    switch (key) {
        case Key::publicSecret:
            return QStringLiteral("public.secret");
        case Key::publicToken:
            return QStringLiteral("public.token");
        case Key::fidelityCookies:
            return QStringLiteral("fidelity.cookies");
    }
    // Reached only for a value outside the enum, which gives an empty account.
    return {};
}

namespace {

template <class JobType>
std::unique_ptr<JobType> makeJob(KeychainStore::Key key) {
    // autoDelete is off so the unique_ptr owns the job and its result stays readable after
    // finished fires. The insecure fallback is off so no other store is used.
    auto job = std::make_unique<JobType>(QLatin1String(KeychainStore::service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(KeychainStore::account(key));
    return job;
}

// The caller must keep `job` alive until this returns, because the lambda and the await both use
// the reference.
template <class JobType>
QCoro::Task<void> run(JobType& job) {
    // Started from the event loop, so the finished signal cannot fire before we wait for it.
    QMetaObject::invokeMethod(
        &job, [&job] { job.start(); }, Qt::QueuedConnection);
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// A failure other than a missing item: the callers take any failure for one.
void logUnlessAbsent(const QKeychain::Job& job, const char* step) {
    // A missing item is an expected outcome, so it is not logged.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) return;
    qCDebug(lcStore).noquote() << step << job.key() << "failed:" << int(job.error())
                               << job.errorString();
}

}  // namespace

// Any job error, including a missing item, ends in nullopt after being logged.
QCoro::Task<std::optional<QByteArray>> KeychainStore::getData(Key key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    co_await run(*job);
    logUnlessAbsent(*job, "Reading the keyring item");
    if (job->error() != QKeychain::NoError) co_return std::nullopt;
    co_return job->binaryData();
}

// The item is deleted before the write, so if the write fails, no item is left at all.
QCoro::Task<void> KeychainStore::setData(QByteArray data, Key key) {
    co_await remove(key);
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setBinaryData(data);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
        throw KeychainError::status(int(job->error()), job->errorString());
    }
}

// Job errors are only logged and never thrown.
QCoro::Task<void> KeychainStore::remove(Key key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    co_await run(*job);
    logUnlessAbsent(*job, "Removing the keyring item");
}

namespace KeychainSync {

// Blocks the calling thread until the coroutine finishes.
std::optional<QByteArray> getData(KeychainStore::Key key) {
    return waitBlocking(KeychainStore::getData(key));
}

void setData(const QByteArray& data, KeychainStore::Key key) {
    waitBlocking(KeychainStore::setData(data, key));
}

void remove(KeychainStore::Key key) {
    waitBlocking(KeychainStore::remove(key));
}

}  // namespace KeychainSync

}  // namespace holdara
