// The position half of the walk: position lists under known keys, row-like
// objects anywhere, and the row reader both share.
#include "fidelity/fidelity_position_walk.h"

#include <array>

#include "fidelity/fidelity_holding_rules.h"
#include "fidelity/fidelity_keys.h"
#include "json/fidelity_json.h"
#include "json/json_value.h"
#include "json/unicode_text.h"

namespace holdara {

using json::Element;
using json::KeyedObject;
using json::Object;
using json::Type;
namespace keys = fidelity_keys;

namespace {

constexpr double maxMarketValue = 20'000'000;
constexpr double maxFallbackPrice = 100'000;

bool isPositionArrayKey(std::string_view key) {
    for (std::string_view candidate : keys::positionArray) {
        if (json::equalsLowered(key, candidate)) return true;
    }
    return false;
}

bool inRange(double m) {
    return m > 0 && m <= maxMarketValue;
}

}  // namespace

KeyedObject FidelityPositionWalk::expandedRow(Object row) {
    const KeyedObject keyed(row);
    std::array<Object, std::size(keys::rowDetail)> details;
    size_t count = 0;
    for (std::string_view key : keys::rowDetail) {
        const json::MaybeElement value = keyed.get(key);
        if (value && value->type() == Type::OBJECT) {
            details[count++] = value->get_object().value_unsafe();
        }
    }
    return keyed.layered(std::span<const Object>(details.data(), count));
}

double FidelityPositionWalk::firstSaneMarket(const KeyedObject& row) {
    const double m1 =
        JSONValue::number(FidelityJSON::nested(row, keys::marketDetail).get("marketval"));
    const double m2 = FidelityJSON::firstNumber(row, keys::market);
    const double m = m2 > 0 ? m2 : m1;
    if (inRange(m)) return m;
    const double v = FidelityJSON::firstNumber(row, keys::currentValue);
    return inRange(v) ? v : 0;
}

double FidelityPositionWalk::usablePrice(const KeyedObject& row) {
    const double t = FidelityJSON::firstNumber(row, keys::lastPrice);
    if (FidelityHoldingRules::pricesAgree(t, 1, t)) return t;
    const double f = FidelityJSON::firstNumber(row, keys::price);
    return f > 0 && f < maxFallbackPrice ? f : 0;
}

std::optional<Position> FidelityPositionWalk::parsePositionRow(Element value, Text account,
                                                               Text accountName) {
    if (value.type() != Type::OBJECT) return std::nullopt;
    const KeyedObject r = expandedRow(value.get_object().value_unsafe());
    const Text s = FidelityJSON::firstString(r, keys::symbol);
    if (!s) return std::nullopt;

    Position p;
    p.quantity = FidelityJSON::firstNumber(r, keys::quantity);
    const double m = firstSaneMarket(r);
    const double price = usablePrice(r);
    p.marketValue = m != 0 ? m : p.quantity * price;
    p.lastPrice = price != 0 ? price : (p.quantity != 0 ? p.marketValue / p.quantity : 0);
    p.dayChangeValue = FidelityJSON::firstNumber(r, keys::dayChange);
    p.symbol = qtext(*s).toUpper();
    const Text description = FidelityJSON::firstString(r, keys::description);
    p.name = description ? qtext(*description) : p.symbol;
    p.dayChangePercent = FidelityJSON::firstNumber(r, keys::dayPercent);
    if (p.dayChangePercent == 0) {
        const double d = p.dayChangeValue;
        const double base = p.marketValue - d;
        p.dayChangePercent = d != 0 && base != 0 ? d / base * 100 : 0;
    }
    const Text ownAccount = FidelityJSON::firstString(r, keys::account);
    const Text ownName = preferenceAccountName(r);
    if (const Text a = ownAccount ? ownAccount : account) p.accountId = qtext(*a);
    if (const Text n = ownName ? ownName : accountName) p.accountName = qtext(*n);

    if (!FidelityHoldingRules::isPlausibleHolding(p)) return std::nullopt;
    return p;
}

bool FidelityPositionWalk::looksLikePositionRow(Object object) {
    const KeyedObject r = expandedRow(object);
    const Text s = FidelityJSON::firstString(r, keys::symbol);
    if (!s) return false;
    if (!FidelityHoldingRules::isTicker(qtext(*s).toUpper())) return false;
    if (!(FidelityJSON::firstNumber(r, keys::quantity) > 0)) return false;
    if (firstSaneMarket(r) > 0) return true;
    if (usablePrice(r) > 0) return true;
    return FidelityJSON::firstString(r, keys::description).has_value();
}

void FidelityPositionWalk::collectKnown(Element value, Text account, Text accountName,
                                        QList<Position>& into) {
    walk(value, account, accountName, WalkSinks{.known = &into});
}

void FidelityPositionWalk::collectLikely(Element value, Text account, Text accountName,
                                         QList<Position>& into) {
    walk(value, account, accountName, WalkSinks{.likely = &into});
}

void FidelityPositionWalk::appendKnown(std::string_view key, Element value, Text account,
                                       Text accountName, QList<Position>& into) {
    walkMember(key, value, account, accountName, WalkSinks{.known = &into}, 0);
}

void FidelityPositionWalk::walk(Element value, Text account, Text accountName,
                                const WalkSinks& sinks) {
    walk(value, account, accountName, sinks, 0);
}

void FidelityPositionWalk::walk(Element value, Text account, Text accountName,
                                const WalkSinks& sinks, int depth) {
    if (depth > maxDepth) return;
    if (value.type() == Type::ARRAY) {
        const json::Array array = value.get_array().value_unsafe();
        for (Element element : array) walk(element, account, accountName, sinks, depth + 1);
        return;
    }
    if (value.type() != Type::OBJECT) return;

    const Object object = value.get_object().value_unsafe();
    const KeyedObject keyed(object);
    const Text ownAccount = FidelityJSON::firstString(keyed, keys::account);
    const Text ownName = preferenceAccountName(keyed);
    noteAccount(keyed, ownAccount, ownName, sinks);
    const Text number = ownAccount ? ownAccount : account;
    const Text name = ownName ? ownName : accountName;

    if (sinks.likely && (!sinks.known || sinks.known->isEmpty()) && looksLikePositionRow(object)) {
        if (auto row = parsePositionRow(value, number, name)) sinks.likely->append(std::move(*row));
    }
    for (auto field : object) walkMember(field.key, field.value, number, name, sinks, depth + 1);
}

void FidelityPositionWalk::walkMember(std::string_view key, Element value, Text account,
                                      Text accountName, const WalkSinks& sinks, int depth) {
    if (depth > maxDepth) return;
    if (sinks.known && value.type() == Type::ARRAY && isPositionArrayKey(key)) {
        const json::Array array = value.get_array().value_unsafe();
        for (Element element : array) {
            if (auto row = parsePositionRow(element, account, accountName)) {
                sinks.known->append(std::move(*row));
            }
            walk(element, account, accountName, sinks, depth + 1);
        }
        return;
    }
    walk(value, account, accountName, sinks, depth);
}

}  // namespace holdara
