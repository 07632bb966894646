#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace holdara::json {

// What reading JSON strings as written (escapes and all) needs.

// A byte a string holds as it is: not its end, an escape or a control character.
inline bool plainInString(char c) {
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of the "\uXXXX" escape at `at`, or nothing when there is none.
inline std::optional<uint32_t> unicodeEscape(std::string_view text, size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    uint32_t unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + uint32_t(digit);
    }
    return unit;
}

inline bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace holdara::json
