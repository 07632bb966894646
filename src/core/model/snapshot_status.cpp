/*
 * Maps each SnapshotStatus to the string stored in snapshot files and back; the reverse lookup
 * scans allStatuses and compares each entry's rawValue.
 */
#include "model/snapshot_status.h"

#include <array>

namespace holdara {

namespace {
// Must list every enumerator: one left out can still be written but can never be read back.
constexpr std::array<SnapshotStatus, 5> allStatuses{SnapshotStatus::ok, SnapshotStatus::needsSignIn,
                                                    SnapshotStatus::needsSecret,
                                                    SnapshotStatus::error, SnapshotStatus::empty};
}

std::string_view rawValue(SnapshotStatus status) {
    switch (status) {
        case SnapshotStatus::ok:
            return "ok";
        case SnapshotStatus::needsSignIn:
            return "needsSignIn";
        case SnapshotStatus::needsSecret:
            return "needsSecret";
        case SnapshotStatus::error:
            return "error";
        case SnapshotStatus::empty:
            return "empty";
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return "error";
}

// Matching is exact and case-sensitive; an unknown string gives nullopt.
std::optional<SnapshotStatus> snapshotStatusFromRaw(std::string_view raw) {
    for (SnapshotStatus status : allStatuses) {
        if (rawValue(status) == raw) return status;
    }
    return std::nullopt;
}

}  // namespace holdara
