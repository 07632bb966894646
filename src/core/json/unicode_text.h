#pragma once

#include <string>
#include <string_view>

namespace holdara::json {

// Trims Unicode white space and line breaks from both ends of UTF-8 text.
std::string_view trimSpaceSlow(std::string_view utf8);
inline std::string_view trimSpace(std::string_view utf8) {
    // Most texts start and end with a character outside ASCII's spaces.
    const auto plainAscii = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && u != ' ' && !(u >= '\t' && u <= '\r');
    };
    if (!utf8.empty() && plainAscii(utf8.front()) && plainAscii(utf8.back())) return utf8;
    return trimSpaceSlow(utf8);
}

// Full Unicode lower-casing, independent of the user's locale. Invalid UTF-8
// sequences become U+FFFD.
std::string unicodeLower(std::string_view utf8);

// True when `key`, lower-cased as by unicodeLower, equals `lowerKey`. Allocates
// only for keys outside ASCII.
bool equalsLowered(std::string_view key, std::string_view lowerKey);

}  // namespace holdara::json
