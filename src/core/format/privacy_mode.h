#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

namespace holdara {

// How much of the figures every surface hides: nothing, the amounts (money
// values and quantities; percentages and symbols stay), or every figure.
enum class PrivacyMode { off, amounts, all };

// "off", "amounts" or "all": the stored and spoken names.
std::string_view rawValue(PrivacyMode mode);
std::optional<PrivacyMode> privacyModeFromRaw(QStringView raw);

// What a switch asks for: a level, or "toggle", which goes between "off" and
// `lastLevel` (the last hiding level used). None for anything else.
std::optional<PrivacyMode> requestedPrivacy(QStringView request, PrivacyMode current,
                                            PrivacyMode lastLevel);

}  // namespace holdara
