#include "json/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace holdara::json {

namespace {

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Decodes the code point starting at `i`; advances `i`. Malformed input gives a negative value.
UChar32 next(std::string_view s, int32_t& i) {
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, int32_t(s.size()), c);
    return c;
}

bool isSpace(UChar32 c) {
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

}  // namespace

std::string_view trimSpaceSlow(std::string_view s) {
    int32_t begin = 0;
    while (begin < int32_t(s.size())) {
        int32_t i = begin;
        if (!isSpace(next(s, i))) break;
        begin = i;
    }
    int32_t end = int32_t(s.size());
    while (end > begin) {
        int32_t i = end;
        UChar32 c;
        U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), begin, i, c);
        if (!isSpace(c)) break;
        end = i;
    }
    return s.substr(size_t(begin), size_t(end - begin));
}

std::string unicodeLower(std::string_view utf8) {
    if (isAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out) c = asciiLower(c);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length16 = 0;
    std::vector<UChar> wide(utf8.size() + 1);
    u_strFromUTF8WithSub(wide.data(), int32_t(wide.size()), &length16, utf8.data(),
                         int32_t(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::string(utf8);

    // Lower-casing can grow a string (U+0130 becomes two code points).
    std::vector<UChar> lower(size_t(length16) * 3 + 1);
    status = U_ZERO_ERROR;
    const int32_t lowerLength =
        u_strToLower(lower.data(), int32_t(lower.size()), wide.data(), length16, "", &status);
    if (U_FAILURE(status)) return std::string(utf8);

    std::string out(size_t(lowerLength) * 3 + 1, '\0');
    int32_t outLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), int32_t(out.size()), &outLength, lower.data(), lowerLength, &status);
    if (U_FAILURE(status)) return std::string(utf8);
    out.resize(size_t(outLength));
    return out;
}

bool equalsLowered(std::string_view key, std::string_view lowerKey) {
    // Lower-casing maps each code point on its own, and an ASCII one to ASCII,
    // so an ASCII prefix of the key lowers to an ASCII prefix of the result:
    // a difference there settles the answer without converting anything.
    size_t i = 0;
    for (; i < key.size(); ++i) {
        const char c = key[i];
        if (static_cast<unsigned char>(c) >= 0x80) return unicodeLower(key) == lowerKey;
        if (i >= lowerKey.size() || asciiLower(c) != lowerKey[i]) return false;
    }
    return i == lowerKey.size();
}

}  // namespace holdara::json
