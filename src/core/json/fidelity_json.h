#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "json/json_types.h"
#include "json/keyed_object.h"

namespace holdara {

// Case-insensitive access to the broker's JSON answers, whose key spelling
// varies from one endpoint to the next. Key lists are written in lower case.
struct FidelityJSON {
    static json::KeyedObject keyed(json::Object object) { return json::KeyedObject(object); }

    // The first of `keys` whose value is an object, keyed; empty when none.
    static json::KeyedObject nested(const json::KeyedObject& object, json::Keys keys);

    // A text value, trimmed; nothing for blanks and for every other type.
    // The view points into the parsed document.
    static std::optional<std::string_view> string(json::MaybeElement value) {
        if (!value) return std::nullopt;
        const std::string_view text = trimmedText(*value);
        return text.empty() ? std::nullopt : std::optional(text);
    }
    // The same text, empty for nothing: light enough to return in registers.
    static std::string_view trimmedText(json::Element value);

    static std::optional<std::string_view> firstString(const json::KeyedObject& object,
                                                       json::Keys keys);
    // The first value that is not exactly zero; 0 when none.
    static double firstNumber(const json::KeyedObject& object, json::Keys keys);

    // Depth-first, parents before children. Iterative, so any nesting is safe.
    static void walk(json::Element value, const std::function<void(json::Object)>& visit);

    // The signed-in person's record from the site's context answer.
    static std::optional<json::KeyedObject> getContextPerson(
        std::span<const json::Element> responses);

    // The lookup rule shared by firstString and firstNumber: an object value
    // stands for its "value" member, else its "amount" member.
    static json::MaybeElement unwrapped(const json::KeyedObject& object, std::string_view key);
    // The same rule applied to a value already found.
    static json::MaybeElement unwrap(json::MaybeElement value) {
        if (!value) return value;
        return unwrap(*value);
    }
    static json::Element unwrap(json::Element value) {
        if (value.type() != json::Type::OBJECT) return value;
        return unwrapObject(value);
    }

private:
    static json::Element unwrapObject(json::Element value);
};

}  // namespace holdara
