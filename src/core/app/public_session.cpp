/*
 * Keeps the Public broker's API secret in a secret store and fetches portfolio figures with it.
 * Saving cleans a pasted draft, encodes it as UTF-8, stores it and removes the stored token;
 * clearing removes both. fetch reads the secret back, reports whether it is usable, returns a
 * setup snapshot when it is missing or empty, and otherwise asks the API and merges the answer
 * with the current snapshot through fetchedOutcome.
 */
#include "app/public_session.h"

#include <QStringEncoder>

#include "app/refresh_outcome.h"

namespace holdara {

namespace {

using Key = KeyringStore::Key;

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

}  // namespace

PublicSession::PublicSession(std::shared_ptr<SecretStore> secrets,
                             std::shared_ptr<PublicBrokerService> api, PortfolioSnapshot loaded,
                             QObject* parent)
    : BrokerSession(BrokerKind::publicBroker, std::move(loaded), parent),
      secrets_(std::move(secrets)),
      api_(std::move(api)) {}

// Quotes are stripped one by one from each end, not as matching pairs, and blanks inside them
// stay: `  "abc'  ` trims to `"abc'`, begin moves to 1 and end to 4, leaving `abc`; `" abc "`
// keeps ` abc `.
QString PublicSession::cleanedSecretDraft(const QString& draft) {
    const QString trimmed = draft.trimmed();
    qsizetype begin = 0;
    qsizetype end = trimmed.size();
    while (begin < end && isQuote(trimmed[begin])) ++begin;
    while (end > begin && isQuote(trimmed[end - 1])) --end;
    const QString cleaned = trimmed.mid(begin, end - begin);
    // Quotes around nothing but blanks leave no secret to store.
    return cleaned.trimmed().isEmpty() ? QString() : cleaned;
}

QCoro::Task<bool> PublicSession::saveSecret(QString draft) {
    const QString secret = cleanedSecretDraft(draft);
    if (secret.isEmpty()) co_return false;
    // An unencodable string, such as one with a lone surrogate, sets hasError and throws before
    // anything is written.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(secret);
    if (encoder.hasError()) throw KeyringError::encoding();

    // The secret is written before the token goes, so a failing write leaves the old secret and
    // its token in place.
    co_await secrets_->setData(bytes, Key::publicSecret);
    co_await secrets_->remove(Key::publicToken);
    observeCredentials(true);
    co_return true;
}

QCoro::Task<void> PublicSession::clearSecret() {
    co_await secrets_->remove(Key::publicSecret);
    co_await secrets_->remove(Key::publicToken);
    observeCredentials(false);
}

QCoro::Task<std::optional<QString>> PublicSession::storedSecret() {
    const auto bytes = co_await secrets_->getData(Key::publicSecret);
    // Missing bytes and bytes that are not valid UTF-8 both read as no secret.
    if (!bytes || !bytes->isValidUtf8()) co_return std::nullopt;
    co_return QString::fromUtf8(*bytes);
}

QCoro::Task<bool> PublicSession::readCredentialsStored() {
    // An empty item still counts as stored until a refresh finds it empty.
    const auto secret = co_await storedSecret();
    co_return secret.has_value();
}

QCoro::Task<BrokerSession::Fetched> PublicSession::fetch() {
    const auto secret = co_await storedSecret();
    const bool usable = secret && !secret->isEmpty();
    observeCredentials(usable);
    if (!usable) co_return Fetched{PortfolioSnapshot::setup(BrokerKind::publicBroker), true};
    const PortfolioSnapshot fetched = co_await api_->fetchSnapshot(*secret);
    // wasSignedIn is true, so a needsSignIn answer becomes sessionExpired, keeping the figures of
    // `snapshot` when they have a time.
    co_return Fetched{fetchedOutcome(fetched, snapshot, true)};
}

}  // namespace holdara
