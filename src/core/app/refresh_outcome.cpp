#include "app/refresh_outcome.h"

#include <QLatin1String>
#include <array>

#include "net/network.h"
#include "net/retry_after.h"
#include "publicapi/public_client_error.h"
#include "web/web_view.h"

namespace holdara {

namespace {

bool isUnreachable(QNetworkReply::NetworkError code) {
    switch (code) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
    }
}

// The web engine's failures to reach a site: name resolution, connection,
// TLS, and its own network errors (timeouts among them).
bool isUnreachableDomain(const QString& domain) {
    static constexpr std::array<const char*, 4> domains{
        "g-io-error-quark", "g-resolver-error-quark", "g-tls-error-quark", "WebKitNetworkError"};
    for (const char* name : domains) {
        if (domain == QLatin1String(name)) return true;
    }
    return false;
}

// Figures read from the broker at a known time, whatever happened since.
bool hasFigures(const PortfolioSnapshot& snapshot) {
    return snapshot.outcome().valuesAsOf.has_value();
}

// The figures of `before` under the status and message of `now`.
PortfolioSnapshot keptFigures(const PortfolioSnapshot& before, const PortfolioSnapshot& now) {
    PortfolioSnapshot kept = before;
    kept.updatedAt = now.updatedAt;
    kept.status = now.status;
    kept.message = now.message;
    return kept;
}

}  // namespace

FailureKind classifyFailure(std::exception_ptr failure, const QDateTime& now) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const PublicClientError& e) {
        if (e.kind() == PublicClientError::Kind::secretRejected) {
            return {HealthState::secretRejected, std::nullopt};
        }
        if (e.kind() == PublicClientError::Kind::http && (e.status() == 429 || e.status() == 503)) {
            return {HealthState::throttled, retryAfterTime(e.retryAfter(), now)};
        }
    } catch (const NetworkError& e) {
        if (isUnreachable(e.code())) return {HealthState::offline, std::nullopt};
    } catch (const WebViewError& e) {
        if (isUnreachableDomain(e.domain())) return {HealthState::offline, std::nullopt};
    } catch (...) {
    }
    return {HealthState::error, std::nullopt};
}

PortfolioSnapshot fetchedOutcome(const PortfolioSnapshot& fetched, const PortfolioSnapshot& before,
                                 bool wasSignedIn) {
    const SnapshotHealth kept = before.outcome();
    // Still asked to sign in after an expiry, or after figures already kept
    // through another failure since: the session stays expired, its figures
    // kept, though the flag no longer says signed in.
    const bool expiredBefore = kept.state == HealthState::sessionExpired;
    const bool keptThroughFailure = before.health && before.health->valuesAsOf;
    if (fetched.status == SnapshotStatus::needsSignIn &&
        (wasSignedIn || expiredBefore || keptThroughFailure)) {
        PortfolioSnapshot expired = hasFigures(before) ? keptFigures(before, fetched) : fetched;
        expired.health = SnapshotHealth{HealthState::sessionExpired,
                                        hasFigures(before) ? kept.valuesAsOf : std::nullopt,
                                        std::nullopt, fetched.message};
        return expired;
    }
    if (fetched.broker == BrokerKind::fidelity && fetched.status == SnapshotStatus::empty &&
        hasFigures(before) && !before.positions.isEmpty()) {
        // Signed in, yet nothing readable where holdings were found before:
        // the site changed, not the account.
        PortfolioSnapshot changed = before;
        changed.updatedAt = fetched.updatedAt;
        changed.message = fetched.message;
        changed.health = SnapshotHealth{HealthState::sourceChanged, kept.valuesAsOf, std::nullopt,
                                        fetched.message};
        return changed;
    }
    // A plain success needs no health of its own: its status says it all.
    return fetched;
}

PortfolioSnapshot failedOutcome(const PortfolioSnapshot& before, const FailureKind& kind,
                                const QString& description, const QDateTime& now,
                                const std::optional<QDateTime>& retryAt) {
    PortfolioSnapshot failed = before;
    failed.status = SnapshotStatus::error;
    failed.message = description;
    failed.updatedAt = now;
    failed.health =
        SnapshotHealth{kind.state, hasFigures(before) ? before.outcome().valuesAsOf : std::nullopt,
                       retryAt, description};
    return failed;
}

}  // namespace holdara
