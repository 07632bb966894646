#pragma once

#include <QUrl>
#include <memory>
#include <optional>

#include "app/app_services.h"

namespace holdara {
class FidelityEngine;
}

namespace holdara {

// The Public API client, on the configured API host unless given another;
// the access token is kept in `secrets` between fetches.
class PublicApiBroker : public PublicBrokerService {
public:
    explicit PublicApiBroker(std::shared_ptr<SecretStore> secrets,
                             std::optional<QUrl> base = std::nullopt)
        : secrets_(std::move(secrets)), base_(std::move(base)) {}
    QCoro::Task<PortfolioSnapshot> fetchSnapshot(QString secret) override;

private:
    std::shared_ptr<SecretStore> secrets_;
    std::optional<QUrl> base_;
};

// The maker's download site.
class DownloadSiteUpdateCheck : public UpdateCheckService {
public:
    QCoro::Task<AppUpdateStatus> check() override;
};

// The Fidelity web session of this process (the one engine over the helper).
class EngineFidelitySession : public FidelitySessionService {
public:
    // The web session over the helper, against the configured site.
    EngineFidelitySession();
    ~EngineFidelitySession() override;

    QCoro::Task<PortfolioSnapshot> fetchPositions() override;
    QCoro::Task<void> persistCookies() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<bool> isLikelySignedIn() override;
    QCoro::Task<void> openSignIn(bool signedIn, std::function<QCoro::Task<void>()> onSave,
                                 std::function<void()> onClosed) override;

    // Why the web session cannot run here (no display, no helper), if it cannot.
    static std::optional<QString> unavailableReason();

private:
    std::unique_ptr<FidelityEngine> engine_;
};

// For tools without a display: what needs the web view fails with `reason`;
// signing out drops the stored session and the web view's data on disk.
class OfflineFidelitySession : public FidelitySessionService {
public:
    explicit OfflineFidelitySession(QString reason) : reason_(std::move(reason)) {}

    QCoro::Task<PortfolioSnapshot> fetchPositions() override;
    QCoro::Task<void> persistCookies() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<bool> isLikelySignedIn() override;
    QCoro::Task<void> openSignIn(bool signedIn, std::function<QCoro::Task<void>()> onSave,
                                 std::function<void()> onClosed) override;

private:
    QString reason_;
};

struct StandardServicesOptions {
    // Use the web session helper; otherwise OfflineFidelitySession.
    bool fidelityWebSession = true;
    // Where snapshots are read and written; the app group's files when absent.
    std::shared_ptr<SnapshotPersistence> snapshots;
};

// The real services: keyring, app group, session bus, autostart entry,
// main-loop timers and both brokers.
AppServices standardAppServices(StandardServicesOptions options = {});

}  // namespace holdara
