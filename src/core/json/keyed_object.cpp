#include "json/keyed_object.h"

#include "json/unicode_text.h"

namespace holdara::json {

KeyedObject KeyedObject::layered(Object first, std::span<const Object> more) {
    KeyedObject result(first);
    for (const Object& object : more) {
        if (result.extraCount_ == result.extra_.size()) break;
        result.extra_[result.extraCount_++] = object;
    }
    return result;
}

MaybeElement KeyedObject::get(std::string_view lowerKey) const {
    if (!object_) return std::nullopt;
    for (auto field : *object_) {
        if (equalsLowered(field.key, lowerKey)) return field.value;
    }
    // A later layer only adds names that are new, so the first layer holding
    // the key (by its lowered name) is the one that answers.
    for (size_t i = 0; i < extraCount_; ++i) {
        for (auto field : extra_[i]) {
            if (equalsLowered(field.key, lowerKey)) return field.value;
        }
    }
    return std::nullopt;
}

bool KeyedObject::hasExactKey(size_t layers, std::string_view key) const {
    if (!object_) return false;
    for (auto field : *object_) {
        if (field.key == key) return true;
    }
    for (size_t i = 0; i + 1 < layers && i < extraCount_; ++i) {
        for (auto field : extra_[i]) {
            if (field.key == key) return true;
        }
    }
    return false;
}

std::string KeyedObject::lowerKeyOf(std::string_view key) {
    return unicodeLower(key);
}

}  // namespace holdara::json
