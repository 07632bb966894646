#include "json/keyed_object.h"

#include "json/unicode_text.h"

namespace holdara::json {

namespace {

uint64_t signatureBit(unsigned char first, size_t length) {
    return uint64_t(1) << ((first * 31u + length) & 63u);
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The bit of a key as it reads lower-cased. A key outside ASCII may lower to
// another length or first character, so it sets every bit.
uint64_t keyBit(std::string_view key) {
    for (char c : key) {
        if (static_cast<unsigned char>(c) >= 0x80) return ~uint64_t(0);
    }
    return signatureBit(key.empty() ? 0 : static_cast<unsigned char>(asciiLower(key[0])),
                        key.size());
}

}  // namespace

void KeyedObject::add(Object object) {
    if (count_ == maxLayers) return;
    uint64_t mask = 0;
    for (auto field : object) mask |= keyBit(field.key);
    layers_[count_] = object;
    masks_[count_] = mask;
    ++count_;
}

KeyedObject KeyedObject::layered(Object first, std::span<const Object> more) {
    KeyedObject result(first);
    for (const Object& object : more) result.add(object);
    return result;
}

KeyedObject KeyedObject::layered(std::span<const Object> more) const {
    KeyedObject result = *this;
    for (const Object& object : more) result.add(object);
    return result;
}

MaybeElement KeyedObject::get(std::string_view lowerKey) const {
    const uint64_t bit = signatureBit(
        lowerKey.empty() ? 0 : static_cast<unsigned char>(lowerKey[0]), lowerKey.size());
    // A later layer only adds names that are new, so the first layer holding
    // the key (by its lowered name) is the one that answers.
    for (size_t i = 0; i < count_; ++i) {
        if (!(masks_[i] & bit)) continue;
        for (auto field : layers_[i]) {
            if (equalsLowered(field.key, lowerKey)) return field.value;
        }
    }
    return std::nullopt;
}

bool KeyedObject::hasExactKey(size_t layers, std::string_view key) const {
    for (size_t i = 0; i < layers && i < count_; ++i) {
        for (auto field : layers_[i]) {
            if (field.key == key) return true;
        }
    }
    return false;
}

std::string KeyedObject::lowerKeyOf(std::string_view key) {
    return unicodeLower(key);
}

}  // namespace holdara::json
