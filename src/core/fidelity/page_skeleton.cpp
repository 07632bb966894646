#include "fidelity/page_skeleton.h"

#include <simdjson.h>

#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/string_escapes.h"

namespace holdara {

namespace {

// A placeholder's first bytes: a JSON string can only begin with a NUL
// character when it is written so, and the skeleton makes sure no short one is.
constexpr std::string_view placeholder = "\\u0000";

// One plain escape at `s` (just after its backslash): the character it
// stands for and its length after the backslash; nothing for an escape
// the skeleton leaves to the whole-page reading.
struct Escape {
    uint32_t codePoint = 0;
    size_t length = 0;
};

std::optional<Escape> escapeAt(const char* s, const char* end) {
    if (s == end) return std::nullopt;
    switch (*s) {
        case '"':
        case '\\':
        case '/':
            return Escape{uint32_t(*s), 1};
        case 'b':
            return Escape{'\b', 1};
        case 'f':
            return Escape{'\f', 1};
        case 'n':
            return Escape{'\n', 1};
        case 'r':
            return Escape{'\r', 1};
        case 't':
            return Escape{'\t', 1};
        case 'u':
            break;
        default:
            return std::nullopt;
    }
    // From the backslash on, as the escape readers take it.
    const std::string_view escape(s - 1, size_t(end - s + 1));
    const std::optional<uint32_t> unit = json::unicodeEscape(escape, 0);
    if (!unit || json::isLowSurrogate(*unit)) return std::nullopt;
    if (!json::isHighSurrogate(*unit)) return Escape{*unit, 5};
    const std::optional<uint32_t> low = json::unicodeEscape(escape, 6);
    if (!low || !json::isLowSurrogate(*low)) return std::nullopt;
    return Escape{0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00), 11};
}

char* writeUtf8(uint32_t c, char* out) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6)), *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12)), *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18)), *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F)), *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Copies from `s` to `out` up to the next backslash or `end`. Whole blocks
// are stored at once, which may write past what it copies, never past as
// many bytes at `out` as there are left at `s`.
void copyPlain(const char*& s, const char* end, char*& out) {
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; end - s >= 16; s += 16, out += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        if (const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash))) {
            const int plain = __builtin_ctz(unsigned(bits));
            s += plain, out += plain;
            return;
        }
    }
#endif
    while (s < end && *s != '\\') *out++ = *s++;
}

// Unescapes into `out`, which has room for as many bytes as `escaped` has
// (no escape is shorter than what it stands for); the length written.
size_t unescape(std::string_view escaped, char* out) {
    const char* s = escaped.data();
    const char* const end = s + escaped.size();
    char* const start = out;
    while (true) {
        copyPlain(s, end, out);
        if (s == end) return size_t(out - start);
        // The skeleton let only plain escapes through.
        if (s[1] == '"' || s[1] == '\\') {
            *out++ = s[1];
            s += 2;
            continue;
        }
        const Escape escape = *escapeAt(s + 1, end);
        out = writeUtf8(escape.codePoint, out);
        s += 1 + escape.length;
    }
}

// The first quote, backslash or control character in [s, end), or `end`.
const char* nextSpecial(const char* s, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; end - s >= 16; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl);
        const __m128i found = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        if (const int bits = _mm_movemask_epi8(found)) return s + __builtin_ctz(unsigned(bits));
    }
#endif
    while (s < end && json::plainInString(*s)) ++s;
    return s;
}

// The end of the string whose contents start at `s` (its closing quote),
// when all its escapes are plain and it holds no control character.
std::optional<const char*> plainStringEnd(const char* s, const char* end) {
    while (true) {
        s = nextSpecial(s, end);
        if (s == end || static_cast<unsigned char>(*s) < 0x20) return std::nullopt;
        if (*s == '"') return s;
        if (end - s >= 2 && (s[1] == '"' || s[1] == '\\')) {
            s += 2;
            continue;
        }
        const std::optional<Escape> escape = escapeAt(s + 1, end);
        if (!escape) return std::nullopt;
        s += 1 + escape->length;
    }
}

}  // namespace

std::optional<PageSkeleton> PageSkeleton::of(std::string_view json) {
    // What the whole-page reading refuses, the skeleton leaves to it.
    if (json.size() > simdjson::SIMDJSON_MAXSIZE_BYTES) return std::nullopt;
    if (!simdjson::validate_utf8(json.data(), json.size())) return std::nullopt;
    PageSkeleton skeleton;
    const char* s = json.data();
    const char* const end = s + json.size();
    while (s < end) {
        // Outside strings a backslash is a fault that the skeleton would hide.
        const char* quote = s;
        while (quote < end && *quote != '"') {
            if (*quote == '\\') return std::nullopt;
            ++quote;
        }
        skeleton.text.append(s, quote);
        if (quote == end) break;
        const std::optional<const char*> close = plainStringEnd(quote + 1, end);
        if (!close) return std::nullopt;
        const std::string_view contents(quote + 1, size_t(*close - quote - 1));
        skeleton.text += '"';
        if (contents.size() >= minLength) {
            skeleton.text += placeholder;
            skeleton.text += std::to_string(skeleton.strings.size());
            skeleton.strings.push_back(contents);
        } else {
            if (contents.starts_with(placeholder)) return std::nullopt;
            skeleton.text += contents;
        }
        skeleton.text += '"';
        s = *close + 1;
    }
    // The padding is written, so that what the parser reads past the end is known.
    const size_t size = skeleton.text.size();
    skeleton.text.append(simdjson::SIMDJSON_PADDING, ' ');
    skeleton.text.resize(size);
    return skeleton;
}

std::optional<std::string_view> PageSkeleton::longString(std::string_view value) const {
    if (value.empty() || value[0] != '\0') return std::nullopt;
    size_t index = 0;
    const char* digits = value.data() + 1;
    const auto [at, error] = std::from_chars(digits, value.data() + value.size(), index);
    if (error != std::errc() || at != value.data() + value.size() || index >= strings.size()) {
        return std::nullopt;
    }
    return strings[index];
}

std::string_view unescapeInto(std::string_view escaped, std::string& buffer) {
    // Only grown, so that a reused buffer is not filled again each time.
    const size_t room = escaped.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < room) buffer.resize(room);
    return std::string_view(buffer.data(), unescape(escaped, buffer.data()));
}

std::string unescaped(std::string_view escaped) {
    std::string text(escaped.size(), '\0');
    text.resize(unescape(escaped, text.data()));
    return text;
}

}  // namespace holdara
