#include "store/keyring_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <memory>

#include "base/blocking_wait.h"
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

template <class JobType>
QCoro::Task<void> run(JobType& job) {
    // Started from the event loop, so the finished signal cannot fire before we wait for it.
    QMetaObject::invokeMethod(
        &job, [&job] { job.start(); }, Qt::QueuedConnection);
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// A failure other than a missing item: the callers take any failure for one.
void logUnlessAbsent(const QKeychain::Job& job, const char* step) {
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) return;
    qCDebug(lcStore).noquote() << step << job.key() << "failed:" << int(job.error())
                               << job.errorString();
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> KeyringStore::getData(Key key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    co_await run(*job);
    logUnlessAbsent(*job, "Reading the keyring item");
    if (job->error() != QKeychain::NoError) co_return std::nullopt;
    co_return job->binaryData();
}

QCoro::Task<void> KeyringStore::setData(QByteArray data, Key key) {
    co_await remove(key);
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setBinaryData(data);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
        throw KeyringError::status(int(job->error()), job->errorString());
    }
}

QCoro::Task<void> KeyringStore::remove(Key key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    co_await run(*job);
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
