#pragma once

#include <memory>

#include "app/app_services.h"
#include "app/broker_session.h"

namespace holdara {

// Fidelity: the web session the user signed in to, and the figures read
// through it.
class FidelitySession : public BrokerSession {
    Q_OBJECT

public:
    FidelitySession(std::shared_ptr<FidelitySessionService> web, PortfolioSnapshot loaded,
                    QObject* parent = nullptr);

    // Keeps the session of the sign-in window. Failures are thrown.
    QCoro::Task<void> saveSignIn();
    // Never fails: the session is dropped whatever the web view says.
    QCoro::Task<void> signOut();
    // Shows the sign-in window; see FidelitySessionService::openSignIn.
    QCoro::Task<void> openSignIn(std::function<QCoro::Task<void>()> onSave,
                                 std::function<void()> onClosed);

    QCoro::Task<Fetched> fetch() override;

protected:
    QCoro::Task<bool> readCredentialsStored() override;

private:
    std::shared_ptr<FidelitySessionService> web_;
};

}  // namespace holdara
