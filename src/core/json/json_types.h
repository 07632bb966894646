#pragma once

#include <simdjson.h>

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace holdara::json {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;
using Type = simdjson::dom::element_type;

// A value that may be missing altogether (as opposed to JSON null).
using MaybeElement = std::optional<Element>;

// A list of lower-case keys, tried in order.
using Keys = std::span<const std::string_view>;

inline Keys keys(std::initializer_list<std::string_view> list) {
    return Keys(list.begin(), list.size());
}

// The member `key` of `value` when `value` is an object and has it.
inline MaybeElement memberOf(MaybeElement value, std::string_view key) {
    if (!value || !value->is_object()) return std::nullopt;
    Element member;
    if (value->get_object().value_unsafe().at_key(key).get(member)) return std::nullopt;
    return member;
}

}  // namespace holdara::json
