/*
 * Declares a snapshot's refresh status and its conversion to and from the stored string.
 */
#pragma once

#include <optional>
#include <string_view>

namespace holdara {

enum class SnapshotStatus { ok, needsSignIn, needsSecret, error, empty };

std::string_view rawValue(SnapshotStatus status);
std::optional<SnapshotStatus> snapshotStatusFromRaw(std::string_view raw);

}  // namespace holdara
