#pragma once

#include <memory>

#include "app/app_services.h"
#include "app/broker_session.h"

namespace holdara {

// Public: the API secret in the keyring, and the figures fetched with it.
class PublicSession : public BrokerSession {
    Q_OBJECT

public:
    PublicSession(std::shared_ptr<SecretStore> secrets, std::shared_ptr<PublicBrokerService> api,
                  PortfolioSnapshot loaded, QObject* parent = nullptr);

    // The draft without surrounding blanks, then without surrounding quotes.
    static QString cleanedSecretDraft(const QString& draft);

    // Stores the cleaned draft as the secret and drops the token of the old
    // one; false when the draft holds no secret. Throws KeyringError.
    QCoro::Task<bool> saveSecret(QString draft);
    // Never fails.
    QCoro::Task<void> clearSecret();

    QCoro::Task<Fetched> fetch() override;

protected:
    QCoro::Task<bool> readCredentialsStored() override;

private:
    QCoro::Task<std::optional<QString>> storedSecret();

    std::shared_ptr<SecretStore> secrets_;
    std::shared_ptr<PublicBrokerService> api_;
};

}  // namespace holdara
