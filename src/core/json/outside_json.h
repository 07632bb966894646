#pragma once

#include <simdjson.h>

#include <string_view>

#include "json/json_types.h"

namespace holdara::json {

// Parses a JSON text that came from outside (a broker's or another site's
// answer, a file). The fast parser reads it as it is; only when it refuses
// the text for a number or a text it cannot hold (an integer beyond 64 bits,
// a number beyond a double's range, an unpaired surrogate escape) is the text
// read once more from a copy where those values fit (see fittedText). Any
// other fault, nesting beyond the parser's depth limit included, stays an
// error. `padded` says that the text has simdjson's padding after it.
simdjson::simdjson_result<Element> parseOutside(simdjson::dom::parser& parser,
                                                simdjson::dom::document& document,
                                                std::string_view text, bool padded = false);
// The same into the parser's own document.
simdjson::simdjson_result<Element> parseOutside(simdjson::dom::parser& parser,
                                                std::string_view text, bool padded = false);

}  // namespace holdara::json
