#include "json/keyed_object.h"

#include "json/unicode_text.h"

namespace holdara::json {

MaybeElement KeyedObject::get(std::string_view lowerKey) const {
    if (!object_) return std::nullopt;
    for (auto field : *object_) {
        if (equalsLowered(field.key, lowerKey)) return field.value;
    }
    return std::nullopt;
}

std::string KeyedObject::lowerKeyOf(std::string_view key) {
    return unicodeLower(key);
}

}  // namespace holdara::json
