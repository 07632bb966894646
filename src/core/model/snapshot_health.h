#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

#include "model/snapshot_status.h"

namespace holdara {

// How fresh a broker's figures are and, when they are not, why.
enum class HealthState {
    current,
    refreshing,
    stale,
    offline,
    throttled,
    needsSignIn,
    sessionExpired,
    needsSecret,
    secretRejected,
    sourceChanged,
    error,
};

std::string_view rawValue(HealthState state);
std::optional<HealthState> healthStateFromRaw(std::string_view raw);

// The outcome of a broker's last refresh, kept with its snapshot. The figures
// keep the time they were read (valuesAsOf) whatever happened since.
struct SnapshotHealth {
    HealthState state = HealthState::current;
    std::optional<QDateTime> valuesAsOf;
    // No automatic request to the broker before this time.
    std::optional<QDateTime> retryAt;
    std::optional<QString> text;

    bool operator==(const SnapshotHealth&) const = default;
};

// What a snapshot's status says of its health, for files written before the
// health was kept.
SnapshotHealth healthFromStatus(SnapshotStatus status, const QDateTime& updatedAt,
                                const std::optional<QString>& message);

}  // namespace holdara
