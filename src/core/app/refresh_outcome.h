#pragma once

#include <QDateTime>
#include <QString>
#include <exception>
#include <optional>

#include "model/portfolio_snapshot.h"

namespace holdara {

// Why a refresh failed, as its broker's health tells it.
struct FailureKind {
    HealthState state = HealthState::error;
    // When the broker asked to be left alone until (Retry-After).
    std::optional<QDateTime> retryAfter;
};

// Sorts a refresh's failure into offline, throttled, secretRejected or error.
FailureKind classifyFailure(std::exception_ptr failure, const QDateTime& now);

// What a broker shows after a refresh: the fetched snapshot, or, where the
// fetch brought no figures, the figures of `before` kept with their time
// under the health that says why. `wasSignedIn` tells a lapsed Fidelity session from one never
// started.
PortfolioSnapshot fetchedOutcome(const PortfolioSnapshot& fetched, const PortfolioSnapshot& before,
                                 bool wasSignedIn);

// The snapshot kept after a failed refresh: the figures of `before` with
// their time, the failure's description, and its state. `updatedAt` takes
// the time of the failure, as readers of the file expect.
PortfolioSnapshot failedOutcome(const PortfolioSnapshot& before, const FailureKind& kind,
                                const QString& description, const QDateTime& now,
                                const std::optional<QDateTime>& retryAt);

}  // namespace holdara
