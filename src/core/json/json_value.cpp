#include "json/json_value.h"

#include <charconv>
#include <string>

#include "json/unicode_text.h"

namespace holdara {

std::optional<double> JSONValue::money(std::string_view raw) {
    const std::string_view text = json::trimSpace(raw);
    bool hasLetter = false;
    bool hasDollar = false;
    bool hasParen = false;
    // Amounts are short: the digits go to the stack unless the text is long.
    char small[64];
    std::string large;
    char* digits = small;
    if (text.size() > sizeof small) {
        large.resize(text.size());
        digits = large.data();
    }
    size_t length = 0;
    bool hasPoint = false;
    for (char c : text) {
        hasLetter = hasLetter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        hasDollar = hasDollar || c == '$';
        hasParen = hasParen || c == '(';
        hasPoint = hasPoint || c == '.';
        if ((c >= '0' && c <= '9') || c == '.') digits[length++] = c;
    }
    if (hasLetter && !hasDollar) return std::nullopt;
    const bool negative = hasParen || text.starts_with('-');
    if (length == 0) return std::nullopt;

    double value = 0;
    const char* end = digits + length;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    // Out-of-range amounts are not amounts: an infinity would poison every sum.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (value == 0 && !hasPoint) return std::nullopt;
    return negative ? -value : value;
}

double JSONValue::number(json::MaybeElement value) {
    if (!value) return 0;
    switch (value->type()) {
        case json::Type::DOUBLE:
            return value->get_double().value_unsafe();
        case json::Type::INT64:
            return double(value->get_int64().value_unsafe());
        case json::Type::UINT64:
            return double(value->get_uint64().value_unsafe());
        case json::Type::BOOL:
            return value->get_bool().value_unsafe() ? 1 : 0;
        case json::Type::STRING:
            return money(value->get_string().value_unsafe()).value_or(0);
        default:
            return 0;
    }
}

}  // namespace holdara
