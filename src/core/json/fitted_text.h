#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace holdara::json {

// A copy of the JSON text `text` in which every value a double or a UTF-8
// text cannot hold is made to fit, for the fast parser to read:
// - an integer beyond 64 bits becomes its nearest double;
// - a number beyond a double's range is absent: an object member holding it
//   is left out, an array element (or a whole text) holding it becomes null,
//   so that arrays keep their positions;
// - an unpaired surrogate escape becomes U+FFFD.
// Nothing when no value needed that, or when the text is not JSON (any
// grammar fault, or containers nested deeper than `maxDepth`): such a text
// stays refused.
std::optional<std::string> fittedText(std::string_view text, size_t maxDepth);

}  // namespace holdara::json
