/*
 * Reads values out of parsed JSON answers whose key case varies, through KeyedObject lookups. Key
 * lists are tried in order and the first usable value wins, where an object value stands for its
 * "value" or "amount" member. walk visits every object in a tree without recursion, and
 * getContextPerson picks the person record out of a list of answers.
 */
#include "json/fidelity_json.h"

#include <vector>

#include "json/json_value.h"
#include "json/unicode_text.h"

namespace holdara {

using json::Element;
using json::KeyedObject;
using json::MaybeElement;
using json::Object;
using json::Type;

KeyedObject FidelityJSON::nested(const KeyedObject& object, json::Keys keys) {
    for (std::string_view key : keys) {
        const MaybeElement value = object.get(key);
        Object inner;
        // get returns an error code, false on success, so only a key whose value really is an
        // object ends the search; others are skipped.
        if (value && !value->get_object().get(inner)) return KeyedObject(inner);
    }
    return KeyedObject();
}

std::string_view FidelityJSON::trimmedText(Element value) {
    std::string_view text;
    // Any value that is not a string gives an empty view, which string then reports as nothing.
    if (value.get_string().get(text)) return {};
    return json::trimSpace(text);
}

MaybeElement FidelityJSON::unwrapped(const KeyedObject& object, std::string_view key) {
    return unwrap(object.get(key));
}

Element FidelityJSON::unwrapObject(Element value) {
    // "value" wins over "amount" wherever each stands; one pass finds both.
    MaybeElement amount;
    // Only reached from unwrap after its type check, so the value is known to be an object here.
    const Object object = value.get_object().value_unsafe();
    for (auto field : object) {
        // A "value" member returns at once wherever it stands, while only the first "amount" is
        // kept: {"amount": 5, "value": 7} gives 7.
        if (json::equalsLowered(field.key, "value")) return field.value;
        if (!amount && json::equalsLowered(field.key, "amount")) amount = field.value;
    }
    // An object with neither member stands for itself.
    return amount.value_or(value);
}

std::optional<std::string_view> FidelityJSON::firstString(const KeyedObject& object,
                                                          json::Keys keys) {
    for (std::string_view key : keys) {
        // A key whose value is blank or not text is passed over for the next key.
        if (auto text = string(unwrapped(object, key))) return text;
    }
    return std::nullopt;
}

double FidelityJSON::firstNumber(const KeyedObject& object, json::Keys keys) {
    for (std::string_view key : keys) {
        const double n = JSONValue::number(unwrapped(object, key));
        // Zero counts as missing: with keys a and b, {"a": 0, "b": 3} gives 3.
        if (n != 0) return n;
    }
    return 0;
}

void FidelityJSON::walk(Element value, const std::function<void(Object)>& visit) {
    std::vector<Element> pending{value};
    std::vector<Element> children;
    while (!pending.empty()) {
        const Element current = pending.back();
        pending.pop_back();
        children.clear();
        if (current.type() == Type::ARRAY) {
            // Arrays are not passed to visit; only their elements are queued.
            const json::Array array = current.get_array().value_unsafe();
            for (Element child : array) children.push_back(child);
        } else if (current.type() == Type::OBJECT) {
            const Object object = current.get_object().value_unsafe();
            // An object is visited before any of its children are queued, so parents always come
            // before children.
            visit(object);
            for (auto field : object) children.push_back(field.value);
        }
        // Reversed onto the stack so that the first child is visited first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::optional<KeyedObject> FidelityJSON::getContextPerson(std::span<const Element> responses) {
    static constexpr std::string_view person[] = {"person"};
    for (const Element& response : responses) {
        Object object;
        // Answers that are not objects are skipped.
        if (response.get_object().get(object)) continue;
        Object context;
        // The exact key "getContext" is tried first; only when it is absent or not an object is a
        // case-insensitive "getcontext" looked up.
        if (object["getContext"].get_object().get(context)) {
            const MaybeElement lowered = KeyedObject(object).get("getcontext");
            if (!lowered || lowered->get_object().get(context)) continue;
        }
        const KeyedObject found = nested(KeyedObject(context), person);
        // The first answer whose context yields a non-empty person record wins; later answers are
        // not looked at.
        if (!found.empty()) return found;
    }
    return std::nullopt;
}

}  // namespace holdara
