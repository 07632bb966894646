/*
 * Connects the application's service interfaces to their real implementations: the Public API
 * client, the download-site update check, and two Fidelity sessions. One Fidelity session drives
 * the web engine; the other works without a display and fails with a fixed reason.
 * standardAppServices builds one AppServices from these plus the keyring, snapshot files, widget
 * reloads, autostart entry, main-loop timers and value history. Most methods just forward to their
 * engine or client.
 */
#include "app/broker_adapters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/launch_at_login.h"
#include "app/main_loop_timer.h"
#include "app/standard_services.h"
#include "app/widget_reload.h"
#include "publicapi/public_client.h"
#include "update/app_update.h"
#include "web/fidelity_engine.h"
#include "web/helper_web_view.h"

namespace holdara {

QCoro::Task<PortfolioSnapshot> PublicApiBroker::fetchSnapshot(QString secret) {
    PublicClient::Endpoint endpoint = PublicClient::Endpoint::shared();
    // A given base replaces only the shared endpoint's base; every other endpoint field keeps its
    // shared value.
    if (base_) endpoint.base = *base_;
    const auto key = KeyringStore::Key::publicToken;
    const std::shared_ptr<SecretStore> store = secrets_;
    // Each closure holds its own copy of the store pointer and touches only the publicToken key,
    // so the client reads, replaces and drops just that one token.
    const KeyringItem token{
        [store, key] { return store->getData(key); },
        [store, key](QByteArray bytes) { return store->setData(std::move(bytes), key); },
        [store, key] { return store->remove(key); },
    };
    co_return co_await PublicClient::fetchSnapshot(std::move(secret), endpoint, token);
}

QCoro::Task<AppUpdateStatus> DownloadSiteUpdateCheck::check() {
    co_return co_await AppUpdate::check();
}

EngineFidelitySession::EngineFidelitySession() : engine_(FidelityEngine::standard()) {}

EngineFidelitySession::~EngineFidelitySession() = default;

QCoro::Task<PortfolioSnapshot> EngineFidelitySession::fetchPositions() {
    co_return co_await engine_->fetchPositions();
}

QCoro::Task<void> EngineFidelitySession::persistCookies() {
    co_await engine_->persistCookies();
}

QCoro::Task<void> EngineFidelitySession::signOut() {
    co_await engine_->signOut();
}

QCoro::Task<bool> EngineFidelitySession::isLikelySignedIn() {
    co_return co_await engine_->isLikelySignedIn();
}

QCoro::Task<void> EngineFidelitySession::openSignIn(bool signedIn,
                                                    std::function<QCoro::Task<void>()> onSave,
                                                    std::function<void()> onClosed) {
    FidelityEngine& engine = *engine_;
    // The engine is the connection's context and the connection is single-shot, so onClosed runs
    // at most once. It is connected before the window opens, so a quick close is still caught.
    if (onClosed) {
        QObject::connect(&engine, &FidelityEngine::signInClosed, &engine, std::move(onClosed),
                         Qt::SingleShotConnection);
    }
    co_await engine.openSignInWindow(signedIn, std::move(onSave));
}

std::optional<QString> EngineFidelitySession::unavailableReason() {
    // Either display variable being non-empty counts as a graphical session; only both empty or
    // unset yields the reason.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QCoreApplication::translate(
            "FidelitySession",
            "Fidelity needs a graphical session: its web session runs in the holdara-webview "
            "helper, which needs a display (DISPLAY or WAYLAND_DISPLAY).");
    }
    const QString helper = HelperWebView::defaultProgram();
    // A helper path that does not exist or is not executable gives a reason naming that path.
    if (!QFileInfo(helper).isExecutable()) {
        return QCoreApplication::translate(
                   "FidelitySession",
                   "Fidelity needs the web session helper holdara-webview, which was not found "
                   "at %1. Install it, or set HOLDARA_WEBVIEW to its path.")
            .arg(helper);
    }
    return std::nullopt;
}

QCoro::Task<PortfolioSnapshot> OfflineFidelitySession::fetchPositions() {
    // The unreachable co_return makes this a coroutine, so the error reaches whoever awaits the
    // task rather than the caller that creates it.
    throw Error(reason_);
    co_return PortfolioSnapshot{};
}

QCoro::Task<void> OfflineFidelitySession::persistCookies() {
    throw Error(reason_);
    co_return;
}

QCoro::Task<void> OfflineFidelitySession::signOut() {
    co_await KeyringStore::remove(KeyringStore::Key::fidelityCookies);
    // The helper keeps its persistent session here; nothing else lives there.
    for (const auto location :
         {QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation}) {
        const QString base = QStandardPaths::writableLocation(location);
        // An empty writable location is skipped; otherwise the path would become the root-level
        // "/holdara/web".
        if (!base.isEmpty()) QDir(base + QStringLiteral("/holdara/web")).removeRecursively();
    }
}

QCoro::Task<void> OfflineFidelitySession::openSignIn(bool, std::function<QCoro::Task<void>()>,
                                                     std::function<void()>) {
    throw Error(reason_);
    co_return;
}

QCoro::Task<bool> OfflineFidelitySession::isLikelySignedIn() {
    const auto cookies = co_await KeyringStore::getData(KeyringStore::Key::fidelityCookies);
    // Only the presence of stored cookies counts; their contents and age are never checked.
    co_return cookies.has_value();
}

AppServices standardAppServices(StandardServicesOptions options) {
    AppServices services;
    services.updates = std::make_shared<DownloadSiteUpdateCheck>();
    if (options.fidelityWebSession) {
        services.fidelity = std::make_shared<EngineFidelitySession>();
    } else {
        // When the environment could run the web session after all, a generic message stands in as
        // the reason.
        services.fidelity = std::make_shared<OfflineFidelitySession>(
            EngineFidelitySession::unavailableReason().value_or(
                QCoreApplication::translate("FidelitySession", "Fidelity is not available here.")));
    }
    services.secrets = std::make_shared<KeyringSecretStore>();
    // The Public broker shares the same secret store that services.secrets exposes.
    services.publicBroker = std::make_shared<PublicApiBroker>(services.secrets);
    // Snapshot persistence passed in by the caller wins; otherwise the app group's files are used.
    services.snapshots = options.snapshots ? std::move(options.snapshots)
                                           : std::make_shared<GroupSnapshotPersistence>();
    services.widgets = std::make_shared<DBusWidgetReloader>();
    services.loginItem = std::make_shared<XdgAutostartItem>(XdgAutostartItem::defaultEntryPath(),
                                                            XdgAutostartItem::installedProgram());
    services.makeTimer = mainLoopTimers();
    services.history = std::make_shared<SqlValueHistory>();
    return services;
}

}  // namespace holdara
