#pragma once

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

    MaybeElement get(std::string_view lowerKey) const;
    bool contains(std::string_view lowerKey) const { return get(lowerKey).has_value(); }
    bool empty() const { return !object_ || object_->size() == 0; }

    // The underlying object; absent for the empty keyed object.
    std::optional<Object> object() const { return object_; }

    // Calls f(lowerKey, value) for every member, in document order.
    template <class F>
    void forEach(F&& f) const {
        if (!object_) return;
        for (auto field : *object_) f(lowerKeyOf(field.key), field.value);
    }

private:
    static std::string lowerKeyOf(std::string_view key);

    std::optional<Object> object_;
};

}  // namespace holdara::json
