// The position half of the walk: position lists under known keys, row-like
// objects anywhere, and the row reader both share.
#include "fidelity/fidelity_position_walk.h"

#include <array>

#include "base/utf8_text.h"
#include "fidelity/fidelity_holding_rules.h"
#include "json/fidelity_json.h"
#include "json/json_value.h"
#include "json/unicode_text.h"

namespace holdara {

using json::Element;
using json::KeyedObject;
using json::Object;
using json::Type;

namespace {

namespace ids = fidelity_ids;

// Market or current values count only in (0, 20,000,000]; the fallback price only in (0, 100,000).
constexpr double maxMarketValue = 20'000'000;
constexpr double maxFallbackPrice = 100'000;

// Each id is a bit in positionArray's mask, so id 3 tests bit 3; the none id never matches.
bool isPositionArray(FidelityFieldTable::Id id) {
    return id != FidelityFieldTable::none && (ids::positionArray.mask >> id & 1);
}

bool inRange(double m) {
    return m > 0 && m <= maxMarketValue;
}

// A row's detail sub-objects in key-list order, looked up on the row alone
// (before any of them is added).
struct RowDetails {
    // Sized to the number of detail keys, so every detail found fits with no allocation; count
    // says how many are filled.
    std::array<Object, std::size(ids::rowDetail)> found;
    size_t count = 0;
    std::span<const Object> objects() const { return {found.data(), count}; }
};

// Looked up on the row alone, so a detail object nested inside another detail is not found.
RowDetails rowDetails(const FidelityFields& row) {
    RowDetails details;
    for (FidelityFieldTable::Id id : ids::rowDetail) {
        const json::MaybeElement value = row.get(id);
        if (value && value->type() == Type::OBJECT) {
            details.found[details.count++] = value->get_object().value_unsafe();
        }
    }
    return details;
}

}  // namespace

KeyedObject FidelityPositionWalk::expandedRow(Object row) {
    return KeyedObject(row).layered(rowDetails(FidelityFields(row)).objects());
}

void FidelityPositionWalk::addRowDetails(FidelityFields& row) {
    const RowDetails details = rowDetails(row);
    for (const Object& detail : details.objects()) row.addLayer(detail);
}

double FidelityPositionWalk::firstSaneMarket(const KeyedObject& row) {
    return firstSaneMarket(FidelityFields::of(row));
}

double FidelityPositionWalk::firstSaneMarket(const FidelityFields& row) {
    // A market value of 0 with a detail marketval of 5000 gives 5000. A market value of 30,000,000
    // is positive, so the detail is skipped, and the range check then tries currentvalue.
    const double m2 = row.firstNumber(ids::market);
    // The detail's figure only counts when the row's own is not positive.
    const double m =
        m2 > 0 ? m2 : JSONValue::number(row.nested(ids::marketDetail).get("marketval"));
    if (inRange(m)) return m;
    const double v = row.firstNumber(ids::currentValue);
    // 0 means no sane value, and readRow then derives one from quantity and price.
    return inRange(v) ? v : 0;
}

double FidelityPositionWalk::usablePrice(const KeyedObject& row) {
    return usablePrice(FidelityFields::of(row));
}

double FidelityPositionWalk::usablePrice(const FidelityFields& row) {
    const double t = row.firstNumber(ids::lastPrice);
    // With quantity 1 and value equal to the price, pricesAgree only asks that the price be
    // positive, at most 25,000 and not year-like; a last price of 2024 fails, so the plain price
    // is tried.
    if (FidelityHoldingRules::pricesAgree(t, 1, t)) return t;
    const double f = row.firstNumber(ids::price);
    // The fallback allows higher prices than the last price; 0 still means none.
    return f > 0 && f < maxFallbackPrice ? f : 0;
}

std::optional<Position> FidelityPositionWalk::parsePositionRow(Element value, Text account,
                                                               Text accountName) {
    if (value.type() != Type::OBJECT) return std::nullopt;
    FidelityFields row(value.get_object().value_unsafe());
    // Detail layers go on before reading, so symbol, quantity and prices may come from a detail
    // sub-object.
    addRowDetails(row);
    return parsePositionRow(row, account, accountName);
}

std::optional<FidelityRow> FidelityPositionWalk::readRow(const FidelityFields& r, View account,
                                                         View accountName) {
    const Text s = r.firstString(ids::symbol);
    // A row without a symbol string is not a position.
    if (!s) return std::nullopt;

    FidelityRow row;
    row.symbol = *s;
    row.quantity = r.firstNumber(ids::quantity);
    const double m = firstSaneMarket(r);
    const double price = usablePrice(r);
    // Quantity 10, no sane market value and price 150 give market value 1500; a market value of
    // 1500 with no price gives last price 150.
    row.marketValue = m != 0 ? m : row.quantity * price;
    row.lastPrice = price != 0 ? price : (row.quantity != 0 ? row.marketValue / row.quantity : 0);
    row.dayChangeValue = r.firstNumber(ids::dayChange);
    row.description = r.firstString(ids::description);
    const Text ownAccount = r.firstString(ids::account);
    // The row's own account number wins over the one inherited from enclosing objects.
    row.account = ownAccount ? ownAccount : textOf(account);
    // Only a pointer is kept, so r must outlive the row; callers use it at once.
    row.members = &r;
    row.inheritedAccountName = textOf(accountName);
    return row;
}

std::optional<Position> FidelityPositionWalk::parsePositionRow(const FidelityFields& r,
                                                               Text account, Text accountName) {
    const std::optional<FidelityRow> row = readRow(r, viewOf(account), viewOf(accountName));
    if (!row) return std::nullopt;
    Position p = row->position();
    if (!FidelityHoldingRules::isPlausibleHolding(p)) return std::nullopt;
    return p;
}

Position FidelityRow::position(TextCache* texts) const {
    const auto text = [texts](std::string_view t) { return texts ? texts->text(t) : toQString(t); };
    Position p;
    // With a cache the texts come from it; without one each is converted anew.
    p.symbol = texts ? texts->upper(symbol) : toQString(symbol).toUpper();
    // Falling back to the symbol makes score's ownName false.
    p.name = description ? text(*description) : p.symbol;
    p.quantity = quantity;
    p.lastPrice = lastPrice;
    p.marketValue = marketValue;
    p.dayChangeValue = dayChangeValue;
    p.dayChangePercent = members ? members->firstNumber(ids::dayPercent) : 0;
    // A zero percent, given or missing, is replaced by the one Position::dayPercent derives from
    // the day change and market value.
    if (p.dayChangePercent == 0)
        p.dayChangePercent = Position::dayPercent(dayChangeValue, marketValue);
    if (account) p.accountId = text(*account);
    const FidelityPositionWalk::Text ownName =
        members ? FidelityPositionWalk::preferenceAccountName(*members) : std::nullopt;
    // The row's own preference account name wins over the inherited one.
    if (const FidelityPositionWalk::Text name = ownName ? ownName : inheritedAccountName) {
        p.accountName = text(*name);
    }
    return p;
}

void PositionListSink::take(const FidelityRow& row) {
    Position p = row.position(texts_);
    // Implausible rows are dropped before counting, so taken() counts only appended positions.
    if (!FidelityHoldingRules::isPlausibleHolding(p)) return;
    into_.append(std::move(p));
    ++taken_;
}

bool FidelityPositionWalk::looksLikePositionRow(Object object) {
    FidelityFields row(object);
    addRowDetails(row);
    return looksLikePositionRow(row);
}

bool FidelityPositionWalk::looksLikePositionRow(const FidelityFields& r) {
    const Text s = r.firstString(ids::symbol);
    if (!s) return false;
    // Upper-cased here as isTicker expects. A row needs a ticker, a positive quantity, and a sane
    // market value, a usable price or a description.
    if (!FidelityHoldingRules::isTicker(toQString(*s).toUpper())) return false;
    if (!(r.firstNumber(ids::quantity) > 0)) return false;
    if (firstSaneMarket(r) > 0) return true;
    if (usablePrice(r) > 0) return true;
    return r.firstString(ids::description).has_value();
}

struct FidelityPositionWalk::Pass {
    const WalkSinks& sinks;
    // The members with something inside of the objects being walked, a
    // stretch per object, so each object's members are read only once.
    std::vector<FidelityFields::Member> pending;
};

void FidelityPositionWalk::collectKnown(Element value, Text account, Text accountName,
                                        QList<Position>& into) {
    PositionListSink sink(into);
    walk(value, account, accountName, WalkSinks{.known = &sink});
}

void FidelityPositionWalk::collectLikely(Element value, Text account, Text accountName,
                                         QList<Position>& into) {
    PositionListSink sink(into);
    walk(value, account, accountName, WalkSinks{.likely = &sink});
}

void FidelityPositionWalk::appendKnown(std::string_view key, Element value, Text account,
                                       Text accountName, QList<Position>& into) {
    PositionListSink sink(into);
    const WalkSinks sinks{.known = &sink};
    Pass pass{sinks, {}};
    // Walks one member as if found under `key` at depth 0, so a position-list key reads its
    // elements as known rows.
    walkMember(pass, FidelityFieldTable::find(key), value, viewOf(account), viewOf(accountName), 0);
}

void FidelityPositionWalk::walk(Element value, Text account, Text accountName,
                                const WalkSinks& sinks) {
    Pass pass{sinks, {}};
    walk(pass, value, viewOf(account), viewOf(accountName), 0);
}

FidelityPositionWalk::Inherited FidelityPositionWalk::visitObject(Pass& pass, Object object,
                                                                  View account, View accountName,
                                                                  bool knownRow, bool walked) {
    const WalkSinks& sinks = pass.sinks;
    const auto likelyOpen = [&] {
        // Likely rows come only from walked objects while no known row has been taken; with both
        // sinks, the first known row closes the likely path.
        return walked && sinks.likely && (!sinks.known || sinks.known->taken() == 0);
    };
    const bool known = knownRow && sinks.known;
    const bool asRow = known || likelyOpen();
    // One pass over the members serves every lookup below and lists the
    // members to walk; the detail sub-objects are added only once the row is
    // read as a position.
    FidelityFields fields;
    using Scope = FidelityFieldTable::Scope;
    // Members are listed into pending only for objects walked further; an object not read as a row
    // needs only the account lookups.
    fields.addLayer(object, walked ? &pass.pending : nullptr, asRow ? Scope::all : Scope::accounts);
    Inherited passed{account, accountName};
    if (walked) {
        // Read before the detail layers are added, so only the object's own account number counts.
        const View ownAccount = viewOf(fields.firstString(ids::account));
        // Most objects name no account at all.
        const bool named = fields.hasAny(ids::preferenceDetail) || fields.hasAny(ids::accountName);
        const View ownName = named ? preferenceName(fields) : View();
        // Every account named along the way is reported, whether or not the object turns out to be
        // a row.
        if (ownAccount.data()) noteAccount(fields, ownAccount, ownName, sinks);
        if (ownAccount.data()) passed.account = ownAccount;
        if (ownName.data()) passed.accountName = ownName;
    }
    if (!asRow) return passed;

    addRowDetails(fields);
    if (known) {
        // Known rows get the inherited account and name; readRow and position still prefer the
        // row's own.
        if (auto row = readRow(fields, account, accountName)) sinks.known->take(*row);
    }
    // likelyOpen is asked again, so a row the known sink has just taken is not taken as likely
    // too.
    if (likelyOpen() && looksLikePositionRow(fields)) {
        if (auto row = readRow(fields, passed.account, passed.accountName)) {
            sinks.likely->take(*row);
        }
    }
    return passed;
}

void FidelityPositionWalk::walkObject(Pass& pass, Object object, View account, View accountName,
                                      int depth, bool knownRow) {
    // An object one level past maxDepth is still visited, so a known row at the edge is read, but
    // its members are neither listed nor walked.
    const bool walked = depth <= maxDepth;
    const size_t first = pass.pending.size();
    const Inherited passed = visitObject(pass, object, account, accountName, knownRow, walked);
    // Deeper walks add to the list: members are copied out before each.
    for (size_t i = first; i < pass.pending.size(); ++i) {
        const FidelityFields::Member member = pass.pending[i];
        walkMember(pass, member.id, member.value, passed.account, passed.accountName, depth + 1);
    }
    // Drops this object's stretch so the caller's loop sees only its own members.
    pass.pending.resize(first);
}

void FidelityPositionWalk::walk(Pass& pass, Element value, View account, View accountName,
                                int depth) {
    // The depth limit bounds recursion on deeply nested answers.
    if (depth > maxDepth) return;
    if (value.type() == Type::ARRAY) {
        const json::Array array = value.get_array().value_unsafe();
        // Array elements count one level deeper; scalars are ignored below.
        for (Element element : array) walk(pass, element, account, accountName, depth + 1);
        return;
    }
    if (value.type() != Type::OBJECT) return;
    walkObject(pass, value.get_object().value_unsafe(), account, accountName, depth, false);
}

void FidelityPositionWalk::walkMember(Pass& pass, FidelityFieldTable::Id id, Element value,
                                      View account, View accountName, int depth) {
    if (depth > maxDepth) return;
    // Position lists are treated apart only while a known sink listens; otherwise they are walked
    // as plain arrays.
    if (pass.sinks.known && value.type() == Type::ARRAY && isPositionArray(id)) {
        const json::Array array = value.get_array().value_unsafe();
        for (Element element : array) {
            // Each row is read as a position, then walked as any object is.
            if (element.type() == Type::OBJECT) {
                // Elements are one level deeper, so a row may be read past maxDepth without being
                // walked.
                walkObject(pass, element.get_object().value_unsafe(), account, accountName,
                           depth + 1, true);
            } else {
                walk(pass, element, account, accountName, depth + 1);
            }
        }
        return;
    }
    if (value.type() == Type::OBJECT) {
        // An object member stays at the member's depth; only array elements add a level.
        walkObject(pass, value.get_object().value_unsafe(), account, accountName, depth, false);
        return;
    }
    walk(pass, value, account, accountName, depth);
}

}  // namespace holdara
