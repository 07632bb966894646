/*
 * Maps privacy levels to and from their stored names through one table, and turns a switch's
 * request into the level it asks for.
 */
#include "format/privacy_mode.h"

#include <array>

namespace holdara {

namespace {

constexpr std::array<std::pair<PrivacyMode, std::string_view>, 3> names{
    {{PrivacyMode::off, "off"}, {PrivacyMode::amounts, "amounts"}, {PrivacyMode::all, "all"}}};

}  // namespace

std::string_view rawValue(PrivacyMode mode) {
    for (const auto& [value, name] : names) {
        if (value == mode) return name;
    }
    // Only a value outside the three listed levels reaches this.
    return "off";
}

std::optional<PrivacyMode> privacyModeFromRaw(QStringView raw) {
    for (const auto& [value, name] : names) {
        // Names must match exactly: "Off" or "ALL" give nothing.
        if (raw == QLatin1StringView(name.data(), qsizetype(name.size()))) return value;
    }
    return std::nullopt;
}

std::optional<PrivacyMode> requestedPrivacy(QStringView request, PrivacyMode current,
                                            PrivacyMode lastLevel) {
    if (request == u"toggle") {
        // From amounts or all, toggle always goes to off; from off it goes back to lastLevel, or
        // to amounts when lastLevel is itself off.
        if (current != PrivacyMode::off) return PrivacyMode::off;
        return lastLevel == PrivacyMode::off ? PrivacyMode::amounts : lastLevel;
    }
    return privacyModeFromRaw(request);
}

}  // namespace holdara
