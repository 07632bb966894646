#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fidelity/fidelity_keys.h"
#include "json/json_types.h"
#include "json/keyed_object.h"

namespace holdara {

namespace fidelity_fields_detail {

template <size_t... N>
constexpr auto join(const std::string_view (&... lists)[N]) {
    std::array<std::string_view, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(std::begin(lists), std::end(lists), all.begin() + at), at += N), ...);
    return all;
}

inline constexpr auto names = [] {
    namespace k = fidelity_keys;
    return join(k::account, k::accountName, k::positionArray, k::rowDetail, k::symbol, k::quantity,
                k::lastPrice, k::price, k::marketDetail, k::market, k::currentValue, k::dayChange,
                k::dayPercent, k::description, k::preferenceDetail, k::gainLossBalanceDetail);
}();

}  // namespace fidelity_fields_detail

// Every member name the walks read, numbered, so that one pass over an
// object's members finds all of them and each later lookup is an index.
struct FidelityFieldTable {
    using Id = uint8_t;
    static constexpr Id none = 0xFF;

    static constexpr auto names = fidelity_fields_detail::names;
    static constexpr size_t count = names.size();
    static_assert(count < none);

    static constexpr size_t maxLength = [] {
        size_t longest = 0;
        for (std::string_view name : names) longest = std::max(longest, name.size());
        return longest;
    }();

    // The number of a lower-case name of the table; a compile error for any other.
    static consteval Id idOf(std::string_view lowerName) {
        for (size_t i = 0; i < count; ++i) {
            if (names[i] == lowerName) return Id(i);
        }
        throw "not a known member name";
    }
    // A key list as numbers, in order, with one bit per number set in `mask`.
    template <size_t N>
    struct List {
        std::array<Id, N> ids;
        uint64_t mask;
        constexpr auto begin() const { return ids.begin(); }
        constexpr auto end() const { return ids.end(); }
        constexpr size_t size() const { return N; }
        constexpr Id operator[](size_t i) const { return ids[i]; }
    };
    // Each list's names are numbered in a row, in list order, so the bits
    // of `mask` from the lowest up follow the list.
    template <size_t N>
    static consteval List<N> idsOf(const std::string_view (&names)[N]) {
        List<N> list{};
        for (size_t i = 0; i < N; ++i) {
            list.ids[i] = idOf(names[i]);
            if (i && list.ids[i] != list.ids[i - 1] + 1) throw "names of a list out of order";
            list.mask |= uint64_t(1) << list.ids[i];
        }
        return list;
    }

    // Which names a lookup must tell: all of them, or only those the walk
    // reads at objects it does not read as rows (account numbers and names,
    // the day's move, position lists). Names outside the scope may read as
    // `none`; telling fewer names apart rejects most others sooner.
    enum class Scope { all, accounts };
    // The number of a member name as written (any case, lowered as
    // unicodeLower does); `none` for names outside the table.
    static Id find(std::string_view key, Scope scope = Scope::all);
    // The number of a name that is already lower case.
    static Id findLowered(std::string_view lowerKey);
};

// The members of one object, with those of later layers added where a name
// is not yet present: the same answers as KeyedObject::get for every name of
// the table, each in constant time. Lookups of members the object lacks are
// as cheap as those of members it has.
class FidelityFields {
public:
    using Id = FidelityFieldTable::Id;

    FidelityFields() : present_(0) {}
    explicit FidelityFields(json::Object object) : present_(0) { addLayer(object); }
    // Every layer of a keyed object (slow: for callers holding one already).
    static FidelityFields of(const json::KeyedObject& keyed);

    // A member with something inside (an object or an array).
    struct Member {
        json::Element value;
        Id id;  // `none` for names outside the table
    };
    // Appends to `inner`, when given, the members of `object` that have
    // something inside, in document order.
    void addLayer(json::Object object, std::vector<Member>* inner = nullptr,
                  FidelityFieldTable::Scope scope = FidelityFieldTable::Scope::all);

    json::MaybeElement get(Id id) const {
        if (!(present_ & bit(id))) return std::nullopt;
        return slots_.items[id];
    }
    bool has(Id id) const { return present_ & bit(id); }
    // Whether any name of the list is present.
    template <size_t N>
    bool hasAny(const FidelityFieldTable::List<N>& list) const {
        return present_ & list.mask;
    }

    // As FidelityJSON's lookups of the same names. Most objects have none of
    // a list's names, which one test of the mask tells.
    template <size_t N>
    std::optional<std::string_view> firstString(const FidelityFieldTable::List<N>& list) const {
        if (!(present_ & list.mask)) return std::nullopt;
        const std::string_view text = firstStringOf(present_ & list.mask);
        return text.empty() ? std::nullopt : std::optional(text);
    }
    template <size_t N>
    double firstNumber(const FidelityFieldTable::List<N>& list) const {
        if (!(present_ & list.mask)) return 0;
        return firstNumberOf(present_ & list.mask);
    }
    // The first of the list's names whose value is an object, keyed; empty when none.
    template <size_t N>
    json::KeyedObject nested(const FidelityFieldTable::List<N>& list) const {
        if (!(present_ & list.mask)) return json::KeyedObject();
        return nestedOf(present_ & list.mask);
    }

private:
    static_assert(FidelityFieldTable::count <= 64);
    static uint64_t bit(Id id) { return uint64_t(1) << id; }
    void set(Id id, json::Element value) {
        if (id == FidelityFieldTable::none || has(id)) return;
        present_ |= bit(id);
        slots_.items[id] = value;
    }
    // Each takes the present names of one list as bits: only those are tried, in order.
    // Texts come back empty for nothing, in registers rather than memory.
    std::string_view firstStringOf(uint64_t present) const;
    double firstNumberOf(uint64_t present) const;
    json::KeyedObject nestedOf(uint64_t present) const;

    // Slots are written before they are read, guarded by `present_`: left
    // uninitialized, an object costs nothing for the names it lacks.
    union Slots {
        Slots() {}
        json::Element items[FidelityFieldTable::count];
    };
    uint64_t present_;
    Slots slots_;
};

namespace fidelity_ids {
using T = FidelityFieldTable;
namespace k = fidelity_keys;
inline constexpr auto account = T::idsOf(k::account);
inline constexpr auto accountName = T::idsOf(k::accountName);
inline constexpr auto positionArray = T::idsOf(k::positionArray);
inline constexpr auto rowDetail = T::idsOf(k::rowDetail);
inline constexpr auto symbol = T::idsOf(k::symbol);
inline constexpr auto quantity = T::idsOf(k::quantity);
inline constexpr auto lastPrice = T::idsOf(k::lastPrice);
inline constexpr auto price = T::idsOf(k::price);
inline constexpr auto marketDetail = T::idsOf(k::marketDetail);
inline constexpr auto market = T::idsOf(k::market);
inline constexpr auto currentValue = T::idsOf(k::currentValue);
inline constexpr auto dayChange = T::idsOf(k::dayChange);
inline constexpr auto dayPercent = T::idsOf(k::dayPercent);
inline constexpr auto description = T::idsOf(k::description);
inline constexpr auto preferenceDetail = T::idsOf(k::preferenceDetail);
inline constexpr auto gainLossBalanceDetail = T::idsOf(k::gainLossBalanceDetail);
}  // namespace fidelity_ids

}  // namespace holdara
