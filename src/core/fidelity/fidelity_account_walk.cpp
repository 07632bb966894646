// The account half of the walk: names, day moves and the context's balance.
#include "base/utf8_text.h"
#include "fidelity/fidelity_keys.h"
#include "fidelity/fidelity_position_walk.h"
#include "json/fidelity_json.h"
#include "json/json_value.h"

namespace holdara {

using json::Element;
using json::KeyedObject;
using json::Object;
namespace keys = fidelity_keys;
namespace ids = fidelity_ids;

FidelityPositionWalk::Text FidelityPositionWalk::preferenceAccountName(const KeyedObject& object) {
    return preferenceAccountName(FidelityFields::of(object));
}

FidelityPositionWalk::View FidelityPositionWalk::preferenceName(const FidelityFields& object) {
    // Most objects have no preference detail: no keyed view for them.
    static_assert(std::size(ids::preferenceDetail) == 1);
    Object preference;
    if (const json::MaybeElement detail = object.get(ids::preferenceDetail[0]);
        detail && !detail->get_object().get(preference)) {
        if (auto name = FidelityJSON::string(KeyedObject(preference).get("name"))) return *name;
    }
    return viewOf(object.firstString(ids::accountName));
}

void FidelityPositionWalk::noteAccount(const FidelityFields& object, View number, View name,
                                       const WalkSinks& sinks) {
    if (!number.data()) return;
    if (sinks.names && name.data()) sinks.names->insert(toQString(number), toQString(name));
    // Without the detail there is no change to note.
    static_assert(std::size(ids::gainLossBalanceDetail) == 1);
    if (!sinks.moves || !object.has(ids::gainLossBalanceDetail[0])) return;
    const KeyedObject g = object.nested(ids::gainLossBalanceDetail);
    const double change = JSONValue::number(g.get("todaysgainloss"));
    const double pct = JSONValue::number(g.get("todaysgainlosspct"));
    if (change == 0 && pct == 0) return;
    AccountDayMove move{toQString(number), change, pct};
    const auto found = sinks.moveIndex->constFind(move.accountId);
    if (found != sinks.moveIndex->constEnd()) {
        (*sinks.moves)[*found] = std::move(move);
    } else {
        sinks.moveIndex->insert(move.accountId, sinks.moves->size());
        sinks.moves->append(std::move(move));
    }
}

void FidelityPositionWalk::addAccountNames(Element response, AccountNames& names) {
    walk(response, std::nullopt, std::nullopt, WalkSinks{.names = &names});
}

AccountNames FidelityPositionWalk::accountNames(Responses responses) {
    AccountNames names;
    for (const Element& response : responses) addAccountNames(response, names);
    return names;
}

void FidelityPositionWalk::addAccountMoves(Element response, QList<AccountDayMove>& moves,
                                           QHash<QString, qsizetype>& index) {
    walk(response, std::nullopt, std::nullopt, WalkSinks{.moves = &moves, .moveIndex = &index});
}

QList<AccountDayMove> FidelityPositionWalk::accountMoves(Responses responses) {
    QList<AccountDayMove> moves;
    QHash<QString, qsizetype> index;
    for (const Element& response : responses) addAccountMoves(response, moves, index);
    return moves;
}

std::optional<ContextBalance> FidelityPositionWalk::contextBalance(const KeyedObject& person) {
    const KeyedObject b = FidelityJSON::nested(
        FidelityJSON::nested(FidelityJSON::nested(person, keys::balances), keys::balanceDetail),
        keys::gainLossBalanceDetail);
    double total = JSONValue::number(b.get("fidelitytotalmktval"));
    if (total == 0) total = JSONValue::number(b.get("totalmarketval"));
    if (!(total > 0)) return std::nullopt;
    return ContextBalance{total, JSONValue::number(b.get("todaysgainloss")),
                          JSONValue::number(b.get("todaysgainlosspct"))};
}

std::optional<ContextBalance> FidelityPositionWalk::contextBalance(Responses responses) {
    const auto person = FidelityJSON::getContextPerson(responses);
    if (!person) return std::nullopt;
    return contextBalance(*person);
}

}  // namespace holdara
