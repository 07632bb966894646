#include "json/outside_json.h"

#include <optional>
#include <string>

#include "json/fitted_text.h"

namespace holdara::json {

namespace {

// The faults that a text which is valid JSON may still get from the fast
// parser, for a value it cannot hold.
bool mayBeValueThatDoesNotFit(simdjson::error_code error) {
    return error == simdjson::NUMBER_ERROR || error == simdjson::STRING_ERROR;
}

// parse(text, padded) runs the fast parser.
template <class Parse>
simdjson::simdjson_result<Element> parseFitting(std::string_view text, bool padded, size_t maxDepth,
                                                Parse&& parse) {
    auto result = parse(text, padded);
    if (!mayBeValueThatDoesNotFit(result.error())) return result;
    const std::optional<std::string> fitted = fittedText(text, maxDepth);
    if (!fitted) return result;
    return parse(*fitted, fitted->capacity() - fitted->size() >= simdjson::SIMDJSON_PADDING);
}

}  // namespace

simdjson::simdjson_result<Element> parseOutside(simdjson::dom::parser& parser,
                                                simdjson::dom::document& document,
                                                std::string_view text, bool padded) {
    return parseFitting(text, padded, parser.max_depth(), [&](std::string_view t, bool room) {
        return parser.parse_into_document(document, t.data(), t.size(), !room);
    });
}

simdjson::simdjson_result<Element> parseOutside(simdjson::dom::parser& parser,
                                                std::string_view text, bool padded) {
    return parseFitting(text, padded, parser.max_depth(), [&](std::string_view t, bool room) {
        return parser.parse(t.data(), t.size(), !room);
    });
}

}  // namespace holdara::json
