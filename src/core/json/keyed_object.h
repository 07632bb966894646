#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "json/json_types.h"

namespace holdara::json {

// A JSON object read with lower-cased keys. It is a view, not a copy: each
// lookup compares the object's own keys, lower-cased, with the wanted key.
// When two keys of one object lower-case alike, the first one wins.
class KeyedObject {
public:
    KeyedObject() = default;
    explicit KeyedObject(Object object) { add(object); }

    // Several objects read as one: the members of `first` come first, then
    // those of each later object whose exact name is not yet present. At most
    // `maxLayers` objects in all; further ones are ignored.
    static constexpr size_t maxLayers = 6;
    static KeyedObject layered(Object first, std::span<const Object> more);
    // The same view with `more` added as later layers.
    KeyedObject layered(std::span<const Object> more) const;

    MaybeElement get(std::string_view lowerKey) const;
    bool contains(std::string_view lowerKey) const { return get(lowerKey).has_value(); }
    bool empty() const {
        for (size_t i = 0; i < count_; ++i) {
            if (layers_[i].size() != 0) return false;
        }
        return true;
    }

    // The underlying object; absent for the empty keyed object.
    std::optional<Object> object() const {
        return count_ ? std::optional<Object>(layers_[0]) : std::nullopt;
    }

    // Calls f(lowerKey, value) for every member, in document order.
    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < count_; ++i) {
            for (auto field : layers_[i]) {
                if (i == 0 || !hasExactKey(i, field.key)) f(lowerKeyOf(field.key), field.value);
            }
        }
    }

private:
    void add(Object object);
    static std::string lowerKeyOf(std::string_view key);
    // Whether one of the first `layers` layers has a member named exactly `key`.
    bool hasExactKey(size_t layers, std::string_view key) const;

    std::array<Object, maxLayers> layers_{};
    // Per layer, one bit for each (first character, length) of its lowered
    // keys, so that most missing keys are known missing without a scan.
    std::array<uint64_t, maxLayers> masks_{};
    size_t count_ = 0;
};

}  // namespace holdara::json
