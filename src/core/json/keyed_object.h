#pragma once

#include <array>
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
    explicit KeyedObject(Object object) : object_(object) {}

    // Several objects read as one: the members of `first` come first, then
    // those of each later object whose exact name is not yet present. At most
    // `maxLayers` objects in all; further ones are ignored.
    static constexpr size_t maxLayers = 6;
    static KeyedObject layered(Object first, std::span<const Object> more);

    MaybeElement get(std::string_view lowerKey) const;
    bool contains(std::string_view lowerKey) const { return get(lowerKey).has_value(); }
    bool empty() const {
        if (!object_ || object_->size() != 0) return !object_;
        for (size_t i = 0; i < extraCount_; ++i) {
            if (extra_[i].size() != 0) return false;
        }
        return true;
    }

    // The underlying object; absent for the empty keyed object.
    std::optional<Object> object() const { return object_; }

    // Calls f(lowerKey, value) for every member, in document order.
    template <class F>
    void forEach(F&& f) const {
        if (!object_) return;
        for (auto field : *object_) f(lowerKeyOf(field.key), field.value);
        for (size_t i = 0; i < extraCount_; ++i) {
            for (auto field : extra_[i]) {
                if (!hasExactKey(i + 1, field.key)) f(lowerKeyOf(field.key), field.value);
            }
        }
    }

private:
    static std::string lowerKeyOf(std::string_view key);
    // Whether one of the first `layers` layers has a member named exactly `key`.
    bool hasExactKey(size_t layers, std::string_view key) const;

    std::optional<Object> object_;
    std::array<Object, maxLayers - 1> extra_{};
    size_t extraCount_ = 0;
};

}  // namespace holdara::json
