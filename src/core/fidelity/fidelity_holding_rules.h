#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/position.h"

namespace holdara {

// What counts as a real holding on the broker's pages, and how the same
// holding seen several times collapses into one.
struct FidelityHoldingRules {
    // Upper-case words of the broker's pages that are never tickers.
    static bool isRejectedSymbol(QStringView text);

    // `text` is already upper-cased by the caller.
    static bool isTicker(QStringView text);
    static bool isAccountNumber(QStringView text);
    static bool looksLikeAccountNumber(double x);
    static bool pricesAgree(double last, double quantity, double value);
    static bool quantityMatchesSymbolDigits(QStringView symbol, double quantity);
    static bool isPlausibleHolding(const Position& position);

    // The plausible positions, one per holding; in no defined order.
    static QList<Position> mergeDuplicates(const QList<Position>& positions);
    // `group` holds duplicates of one holding; one position per account.
    static QList<Position> collapseGroup(const QList<Position>& group);
    static Position pickBest(const QList<Position>& list);

    // Symbol, "|", quantity with four decimals (point separator, whatever the locale).
    static QString duplicateKey(const Position& position);
    static int score(const Position& position);
};

// The duplicate merge done as positions arrive: it keeps, per holding, only
// what the merge can still pick (the best position of each account, and the
// best one without an account), so a long list is never held whole. The
// result is mergeDuplicates' for the same positions in the same order.
class FidelityHoldingMerge {
public:
    // `plausible` when the caller has already checked the position.
    void add(const Position& position, bool plausible = false);
    // The positions kept so far, in the order mergeDuplicates returns them.
    QList<Position> result() const;
    // Changes every kept position; `f` must leave symbol, quantity, account,
    // figures and name as the merge saw them.
    template <class F>
    void updateKept(F&& f) {
        for (Group& group : groups_) {
            if (group.loose) f(group.loose->position);
            for (Kept& kept : group.accounts) f(kept.position);
        }
    }

private:
    struct Kept {
        Position position;
        int score;
    };
    struct Group {
        std::optional<Kept> loose;   // the best one without an account
        std::vector<Kept> accounts;  // per account, in order of first appearance
    };
    struct Key {
        QString symbol;
        std::array<char, 32> quantity;
        size_t length;
        bool operator==(const Key& other) const {
            return symbol == other.symbol &&
                   std::string_view(quantity.data(), length) ==
                       std::string_view(other.quantity.data(), other.length);
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    static Key keyOf(const Position& position);
    static void keep(std::optional<Kept>& slot, const Position& position);

    struct AccountKey {
        size_t group;
        QString account;
        bool operator==(const AccountKey&) const = default;
    };
    struct AccountKeyHash {
        size_t operator()(const AccountKey& key) const;
    };

    std::vector<Group> groups_;
    std::unordered_map<Key, size_t, KeyHash> groupOf_;
    // Each account's place in its group's `accounts`.
    std::unordered_map<AccountKey, size_t, AccountKeyHash> accountOf_;
};

}  // namespace holdara
