/*
 * Converts health states to and from their stored names through one table. It also derives a
 * health from a snapshot status when none was stored. Both lookups are linear over the eleven
 * pairs, and the reverse lookup gives none for an unknown name.
 */
#include "model/snapshot_health.h"

#include <array>
#include <utility>

namespace holdara {

namespace {

constexpr std::array<std::pair<HealthState, std::string_view>, 11> rawNames{{
    {HealthState::current, "current"},
    {HealthState::refreshing, "refreshing"},
    {HealthState::stale, "stale"},
    {HealthState::offline, "offline"},
    {HealthState::throttled, "throttled"},
    {HealthState::needsSignIn, "needsSignIn"},
    {HealthState::sessionExpired, "sessionExpired"},
    {HealthState::needsSecret, "needsSecret"},
    {HealthState::secretRejected, "secretRejected"},
    {HealthState::sourceChanged, "sourceChanged"},
    {HealthState::error, "error"},
}};

}  // namespace

std::string_view rawValue(HealthState state) {
    for (const auto& [value, name] : rawNames) {
        if (value == state) return name;
    }
    // Reached only for a value missing from the table; it falls back to the error name.
    return "error";
}

std::optional<HealthState> healthStateFromRaw(std::string_view raw) {
    for (const auto& [value, name] : rawNames) {
        if (name == raw) return value;
    }
    return std::nullopt;
}

SnapshotHealth healthFromStatus(SnapshotStatus status, const QDateTime& updatedAt,
                                const std::optional<QString>& message) {
    switch (status) {
        case SnapshotStatus::ok:
        case SnapshotStatus::empty:
            // An ok or empty snapshot counts as current, read at its update time.
            return {HealthState::current, updatedAt, std::nullopt, std::nullopt};
        case SnapshotStatus::needsSignIn:
            // Setup states carry their message and no read time.
            return {HealthState::needsSignIn, std::nullopt, std::nullopt, message};
        case SnapshotStatus::needsSecret:
            return {HealthState::needsSecret, std::nullopt, std::nullopt, message};
        case SnapshotStatus::error:
            break;
    }
    // The figures beside an old error keep no time of their own.
    return {HealthState::error, std::nullopt, std::nullopt, message};
}

}  // namespace holdara
