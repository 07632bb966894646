#include "fidelity/fidelity_fields.h"

#include "json/fidelity_json.h"
#include "json/json_value.h"
#include "json/unicode_text.h"

namespace holdara {

namespace {

using Table = FidelityFieldTable;
using Id = Table::Id;

constexpr size_t buckets = 256;
static_assert(Table::count * 2 < buckets);

constexpr uint32_t mix(uint32_t h, unsigned char c) {
    return (h ^ c) * 16777619u;
}

constexpr uint32_t hashOf(std::string_view lowerName) {
    uint32_t h = 2166136261u;
    for (char c : lowerName) h = mix(h, static_cast<unsigned char>(c));
    return h;
}

// Open addressing with linear probing; `none` marks an empty bucket.
constexpr std::array<Id, buckets> table = [] {
    std::array<Id, buckets> t{};
    t.fill(Table::none);
    for (size_t i = 0; i < Table::count; ++i) {
        size_t at = hashOf(Table::names[i]) % buckets;
        while (t[at] != Table::none) at = (at + 1) % buckets;
        t[at] = Id(i);
    }
    return t;
}();

constexpr Id lookup(std::string_view lowerName, uint32_t hash) {
    for (size_t at = hash % buckets;; at = (at + 1) % buckets) {
        const Id id = table[at];
        if (id == Table::none || Table::names[id] == lowerName) return id;
    }
}

constexpr bool namesAreDistinct() {
    for (size_t i = 0; i < Table::count; ++i) {
        if (lookup(Table::names[i], hashOf(Table::names[i])) != Id(i)) return false;
    }
    return true;
}
static_assert(namesAreDistinct(), "a member name is listed twice");

// Per length, one bit for each first letter a name of that length has.
constexpr std::array<uint32_t, Table::maxLength + 1> firstLetters = [] {
    std::array<uint32_t, Table::maxLength + 1> bits{};
    for (std::string_view name : Table::names) bits[name.size()] |= uint32_t(1) << (name[0] - 'a');
    return bits;
}();

bool isAscii(std::string_view key) {
    unsigned char any = 0;
    for (char c : key) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

Id FidelityFieldTable::findLowered(std::string_view lowerKey) {
    return lookup(lowerKey, hashOf(lowerKey));
}

Id FidelityFieldTable::find(std::string_view key) {
    const size_t n = key.size();
    if (n == 0) return none;
    const auto first = static_cast<unsigned char>(key[0] | 0x20);
    // Most names are not in the table, and their length and first letter tell.
    if (n > maxLength || first < 'a' || first > 'z' || !(firstLetters[n] >> (first - 'a') & 1)) {
        // Outside ASCII, lower-casing may change both.
        return isAscii(key) ? none : findLowered(json::unicodeLower(key));
    }
    char lowered[maxLength];
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        if (c >= 0x80) return findLowered(json::unicodeLower(key));
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        lowered[i] = char(c);
        h = mix(h, c);
    }
    return lookup(std::string_view(lowered, n), h);
}

FidelityFields FidelityFields::of(const json::KeyedObject& keyed) {
    FidelityFields fields;
    keyed.forEach([&](const std::string& lowerKey, json::Element value) {
        fields.set(FidelityFieldTable::findLowered(lowerKey), value);
    });
    return fields;
}

void FidelityFields::addLayer(json::Object object) {
    for (auto field : object) set(FidelityFieldTable::find(field.key), field.value);
}

std::optional<std::string_view> FidelityFields::firstStringOf(std::span<const Id> ids) const {
    for (Id id : ids) {
        if (!has(id)) continue;
        if (auto text = FidelityJSON::string(FidelityJSON::unwrap(slots_.items[id]))) return text;
    }
    return std::nullopt;
}

double FidelityFields::firstNumberOf(std::span<const Id> ids) const {
    for (Id id : ids) {
        if (!has(id)) continue;
        const double n = JSONValue::number(FidelityJSON::unwrap(slots_.items[id]));
        if (n != 0) return n;
    }
    return 0;
}

json::KeyedObject FidelityFields::nestedOf(std::span<const Id> ids) const {
    for (Id id : ids) {
        if (!has(id)) continue;
        json::Object inner;
        if (!slots_.items[id].get_object().get(inner)) return json::KeyedObject(inner);
    }
    return json::KeyedObject();
}

}  // namespace holdara
