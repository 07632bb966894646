#include "fidelity/fidelity_fields.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "json/fidelity_json.h"
#include "json/json_value.h"
#include "json/unicode_text.h"

namespace holdara {

namespace {

using Table = FidelityFieldTable;
using Id = Table::Id;

constexpr size_t buckets = 256;
static_assert(Table::count * 2 < buckets);

constexpr unsigned char folded(char c) {
    // Lower case for ASCII letters; digits and the names' other characters
    // keep their value, so a name and any spelling of it hash alike.
    return static_cast<unsigned char>(c) | 0x20;
}

// From the length and three characters: no loop over the whole name.
constexpr size_t bucketOf(std::string_view key) {
    const size_t n = key.size();
    const uint32_t h = uint32_t(n) * 0x9E3779B1u ^ uint32_t(folded(key[0])) * 0x85EBCA77u ^
                       uint32_t(folded(key[n / 2])) * 0xC2B2AE3Du ^
                       uint32_t(folded(key[n - 1])) * 0x27D4EB2Fu;
    return (h ^ (h >> 15)) % buckets;
}

// Open addressing with linear probing; `none` marks an empty bucket.
constexpr std::array<Id, buckets> table = [] {
    std::array<Id, buckets> t{};
    t.fill(Table::none);
    for (size_t i = 0; i < Table::count; ++i) {
        size_t at = bucketOf(Table::names[i]);
        while (t[at] != Table::none) at = (at + 1) % buckets;
        t[at] = Id(i);
    }
    return t;
}();

constexpr bool lettersOnly() {
    for (std::string_view name : Table::names) {
        for (char c : name) {
            if (c < 'a' || c > 'z') return false;
        }
    }
    return true;
}
// sameName relies on it: a byte with 0x20 set equal to a lower-case letter
// is that letter in either case.
static_assert(lettersOnly());

uint64_t word(const char* at) {
    uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Whether `key` is `lowerName` in any ASCII case. Nothing outside ASCII
// matches, since the names are plain ASCII.
constexpr bool sameName(std::string_view key, std::string_view lowerName) {
    const size_t n = key.size();
    if (n != lowerName.size()) return false;
    if (!std::is_constant_evaluated() && n >= 8) {
        // Eight bytes at a time; the last word may overlap the one before.
        constexpr uint64_t caseBits = 0x2020202020202020u;
        for (size_t i = 0; i + 8 < n; i += 8) {
            if ((word(key.data() + i) | caseBits) != word(lowerName.data() + i)) return false;
        }
        return (word(key.data() + n - 8) | caseBits) == word(lowerName.data() + n - 8);
    }
    for (size_t i = 0; i < n; ++i) {
        if ((key[i] | 0x20) != lowerName[i]) return false;
    }
    return true;
}

// Per length, one bit for each first letter a name of that length has.
using FirstLetters = std::array<uint32_t, Table::maxLength + 1>;
constexpr FirstLetters firstLettersOf(std::span<const std::string_view> names) {
    FirstLetters bits{};
    for (std::string_view name : names) bits[name.size()] |= uint32_t(1) << (name[0] - 'a');
    return bits;
}

constexpr FirstLetters allFirstLetters = firstLettersOf(Table::names);
constexpr FirstLetters accountFirstLetters = [] {
    namespace k = fidelity_keys;
    const auto names = fidelity_fields_detail::join(k::account, k::accountName, k::positionArray,
                                                    k::preferenceDetail, k::gainLossBalanceDetail);
    return firstLettersOf(names);
}();

// The name `key` spells in ASCII case, if any; `letters` narrows it to a
// part of the table. Inlined into the loops over a document's keys.
[[gnu::always_inline]] constexpr Id probe(std::string_view key,
                                          const FirstLetters& letters = allFirstLetters) {
    const size_t n = key.size();
    if (n == 0 || n > Table::maxLength) return Table::none;
    const unsigned char first = folded(key[0]);
    // Most names are not in the table, and their length and first letter tell.
    if (first < 'a' || first > 'z' || !(letters[n] >> (first - 'a') & 1)) return Table::none;
    for (size_t at = bucketOf(key);; at = (at + 1) % buckets) {
        const Id id = table[at];
        if (id == Table::none || sameName(key, Table::names[id])) return id;
    }
}

constexpr bool namesAreDistinct() {
    for (size_t i = 0; i < Table::count; ++i) {
        if (probe(Table::names[i]) != Id(i)) return false;
    }
    return true;
}
static_assert(namesAreDistinct(), "a member name is listed twice");

bool isAscii(std::string_view key) {
    const size_t n = key.size();
    constexpr uint64_t highBits = 0x8080808080808080u;
    if (n >= 8) {
        uint64_t any = word(key.data() + n - 8);
        for (size_t i = 0; i + 8 < n; i += 8) any |= word(key.data() + i);
        return !(any & highBits);
    }
    unsigned char any = 0;
    for (char c : key) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Outside ASCII, lower-casing may change a name's length and letters.
[[gnu::noinline]] Id findLowering(std::string_view key, const FirstLetters& letters) {
    return probe(json::unicodeLower(key), letters);
}

[[gnu::always_inline]] inline Id findIn(std::string_view key, const FirstLetters& letters) {
    const Id id = probe(key, letters);
    if (id != Table::none || isAscii(key)) return id;
    return findLowering(key, letters);
}

const FirstLetters& lettersOf(FidelityFieldTable::Scope scope) {
    return scope == FidelityFieldTable::Scope::all ? allFirstLetters : accountFirstLetters;
}

}  // namespace

Id FidelityFieldTable::findLowered(std::string_view lowerKey) {
    return probe(lowerKey);
}

Id FidelityFieldTable::find(std::string_view key, Scope scope) {
    return findIn(key, lettersOf(scope));
}

FidelityFields FidelityFields::of(const json::KeyedObject& keyed) {
    FidelityFields fields;
    keyed.forEach([&](const std::string& lowerKey, json::Element value) {
        fields.set(FidelityFieldTable::findLowered(lowerKey), value);
    });
    return fields;
}

void FidelityFields::addLayer(json::Object object, std::vector<Member>* inner,
                              FidelityFieldTable::Scope scope) {
    const FirstLetters& letters = lettersOf(scope);
    for (auto field : object) {
        const Id id = findIn(field.key, letters);
        set(id, field.value);
        if (!inner) continue;
        const json::Type type = field.value.type();
        if (type == json::Type::OBJECT || type == json::Type::ARRAY) {
            inner->push_back({field.value, id});
        }
    }
}

std::string_view FidelityFields::firstStringOf(uint64_t present) const {
    for (; present; present &= present - 1) {
        const json::Element value = slots_.items[std::countr_zero(present)];
        const std::string_view text = FidelityJSON::trimmedText(FidelityJSON::unwrap(value));
        if (!text.empty()) return text;
    }
    return {};
}

double FidelityFields::firstNumberOf(uint64_t present) const {
    for (; present; present &= present - 1) {
        const json::Element value = slots_.items[std::countr_zero(present)];
        const double n = JSONValue::number(FidelityJSON::unwrap(value));
        if (n != 0) return n;
    }
    return 0;
}

json::KeyedObject FidelityFields::nestedOf(uint64_t present) const {
    for (; present; present &= present - 1) {
        json::Object inner;
        if (!slots_.items[std::countr_zero(present)].get_object().get(inner)) {
            return json::KeyedObject(inner);
        }
    }
    return json::KeyedObject();
}

}  // namespace holdara
