#include "json/json_value.h"

#include <charconv>
#include <string>

#include "json/unicode_text.h"

namespace holdara {

namespace {

// The digits and points of `text`, in order, read as one decimal number.
std::optional<double> readDigits(std::string_view text) {
    // Amounts are short: the digits go to the stack unless the text is long.
    char small[64];
    std::string large;
    char* digits = small;
    if (text.size() > sizeof small) {
        large.resize(text.size());
        digits = large.data();
    }
    size_t length = 0;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') digits[length++] = c;
    }
    double value = 0;
    const char* end = digits + length;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    // Out-of-range amounts are not amounts: an infinity would poison every sum.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::optional<double> JSONValue::money(std::string_view raw) {
    const std::string_view text = json::trimSpace(raw);
    bool hasLetter = false;
    bool hasDollar = false;
    bool hasParen = false;
    // The digits read as a whole number as they come, for the quick path.
    uint64_t whole = 0;
    int digits = 0;
    int points = 0;
    int decimals = 0;  // digits after the first point
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (digits < 19) whole = whole * 10 + uint64_t(c - '0');
            ++digits;
            decimals += points != 0;
            continue;
        }
        hasLetter = hasLetter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        hasDollar = hasDollar || c == '$';
        hasParen = hasParen || c == '(';
        points += c == '.';
    }
    if (hasLetter && !hasDollar) return std::nullopt;
    const bool negative = hasParen || text.starts_with('-');
    if (digits == 0 && points == 0) return std::nullopt;

    std::optional<double> value;
    // Digits on both sides of at most one point, the whole below 2^53 and
    // the divisor a power of ten a double holds exactly: one division then
    // rounds as from_chars does.
    const bool quick = digits <= 19 && whole < (uint64_t(1) << 53) &&
                       (points == 0 || (points == 1 && decimals >= 1 && decimals < digits &&
                                        decimals < int(std::size(powersOfTen))));
    if (quick) {
        value = double(whole) / powersOfTen[decimals];
    } else {
        value = readDigits(text);
    }
    if (!value) return std::nullopt;
    if (*value == 0 && points == 0) return std::nullopt;
    return negative ? -*value : *value;
}

double JSONValue::number(json::Element value) {
    switch (value.type()) {
        case json::Type::DOUBLE:
            return value.get_double().value_unsafe();
        case json::Type::INT64:
            return double(value.get_int64().value_unsafe());
        case json::Type::UINT64:
            return double(value.get_uint64().value_unsafe());
        case json::Type::BOOL:
            return value.get_bool().value_unsafe() ? 1 : 0;
        case json::Type::STRING:
            return money(value.get_string().value_unsafe()).value_or(0);
        default:
            return 0;
    }
}

}  // namespace holdara
