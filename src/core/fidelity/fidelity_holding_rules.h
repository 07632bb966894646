#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string>
#include <string_view>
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
    // Changes every kept position; `f` must leave what the merge compares
    // (symbol, quantity, account number, day change, name, last price) alone.
    template <class F>
    void updateKept(F&& f) {
        for (Group& group : groups_) {
            if (group.loose) f(*group.loose);
            for (Position& kept : group.accounts) f(kept);
        }
    }

private:
    struct Group {
        std::optional<Position> loose;   // the best one without an account
        std::vector<Position> accounts;  // per account, in order of first appearance
    };
    // A holding: the same parts as duplicateKey, without building its text.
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
    // A holding in one account, or without one.
    struct PlaceKey {
        Key holding;
        std::optional<QString> account;
        bool operator==(const PlaceKey&) const = default;
    };
    struct Place {
        size_t group;
        size_t index;  // in the group's `accounts`; `loose` for the one without
        int score;     // of the position kept there
    };
    static constexpr size_t loose = size_t(-1);
    friend size_t qHash(const Key& key, size_t seed);
    friend size_t qHash(const PlaceKey& key, size_t seed);
    static Key keyOf(const Position& position);

    std::vector<Group> groups_;
    QHash<Key, size_t> groupOf_;
    // Where each holding and account keeps its best so far, with its score:
    // a repeat that does not win is settled by this one lookup.
    QHash<PlaceKey, Place> placeOf_;
};

}  // namespace holdara
