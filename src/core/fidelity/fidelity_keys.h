/*
 * Lists, per fact, the lower-case member names the broker's answers may use, earliest first:
 * account number and name, position lists, row detail objects, symbol, quantity, prices, values,
 * day change, description, and balance and preference objects. Each list is a constexpr array of
 * string_view, so a lookup can try its names in turn with no allocation. The trailing lists hold
 * one name each.
 */
#pragma once

#include <string_view>

#include "json/json_types.h"

// The member names the broker's answers use for each fact, lower case, in the
// order they are tried.
namespace holdara::fidelity_keys {

inline constexpr std::string_view account[] = {"acctnum", "accountid", "accountnumber",
                                               "acctnumber"};
inline constexpr std::string_view accountName[] = {"accountname", "acctname", "nickname"};

inline constexpr std::string_view positionArray[] = {
    "positiondetail",     "positiondetails", "positions",    "holdings",
    "topbottompositions", "holdingdetails",  "positionlist", "holdinglist"};
inline constexpr std::string_view rowDetail[] = {"instrument", "security", "position", "quote",
                                                 "securitydetail"};
inline constexpr std::string_view symbol[] = {"symbol", "ticker", "tickersymbol", "securitysymbol"};
inline constexpr std::string_view quantity[] = {
    "quantity", "qty", "shares", "quantitylong", "sharequantity", "qtylong", "units"};
inline constexpr std::string_view lastPrice[] = {"lastprice", "last", "mark", "closingprice",
                                                 "closeprice"};
inline constexpr std::string_view price[] = {"currentprice", "price"};
inline constexpr std::string_view marketDetail[] = {"marketvaldetail", "marketvaluedetail"};
inline constexpr std::string_view market[] = {"marketval", "marketvalue", "mktval",
                                              "currentmarketvalue"};
inline constexpr std::string_view currentValue[] = {"currentvalue"};
inline constexpr std::string_view dayChange[] = {"todaysgainloss", "todaygainloss", "daychange",
                                                 "daychangevalue"};
inline constexpr std::string_view dayPercent[] = {"todaysgainlosspct", "todaysgainlosspercent",
                                                  "daychangepercent"};
inline constexpr std::string_view description[] = {"securitydescription", "name", "description",
                                                   "securityname"};

// Single names still take the array form, so code that tries a list of names handles them like the
// others.
inline constexpr std::string_view preferenceDetail[] = {"preferencedetail"};
inline constexpr std::string_view gainLossBalanceDetail[] = {"gainlossbalancedetail"};
inline constexpr std::string_view balances[] = {"balances"};
inline constexpr std::string_view balanceDetail[] = {"balancedetail"};
inline constexpr std::string_view acctType[] = {"accttype"};
inline constexpr std::string_view acctSubType[] = {"acctsubtype"};

}  // namespace holdara::fidelity_keys
