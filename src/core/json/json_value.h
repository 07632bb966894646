#pragma once

#include <optional>
#include <string_view>

#include "json/json_types.h"

namespace holdara {

// Coerces the many shapes a broker uses for one figure into a number.
struct JSONValue {
    // Reads a formatted amount such as "$1,234.56" or "(12.30)"; nothing when
    // the text is not an amount.
    static std::optional<double> money(std::string_view text);
    // A number (a boolean counts as 1 or 0), or a money text; 0 otherwise.
    static double number(json::MaybeElement value) { return value ? number(*value) : 0; }
    static double number(json::Element value);
};

}  // namespace holdara
