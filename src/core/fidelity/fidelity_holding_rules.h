#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fidelity/text_ids.h"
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
    // The same rule on the parts it reads; `symbol` already trimmed and upper-cased.
    static bool isPlausibleHolding(QStringView symbol, double quantity, double lastPrice,
                                   double value);

    // The plausible positions, one per holding; in no defined order.
    static QList<Position> mergeDuplicates(const QList<Position>& positions);

    // Symbol, "|", quantity with four decimals (point separator, whatever the locale).
    static QString duplicateKey(const Position& position);
    // The quantity as duplicateKey prints it, in ten-thousandths: two
    // quantities print alike exactly when these are equal. Nothing for
    // quantities outside [+0, 10,000,000), which are never plausible.
    static std::optional<int64_t> tenThousandths(double quantity);
    static int score(const Position& position);
    // The same score from what it reads: whether the position has a day
    // change, an account number, and a name other than its symbol.
    static int score(bool dayChange, bool account, bool ownName, double lastPrice);
};

// The duplicate merge done as positions arrive: it keeps, per holding, only
// what the merge can still pick (the best position of each account, and the
// best one without an account), so a long list is never held whole. The
// result is mergeDuplicates' for the same positions in the same order.
class FidelityHoldingMerge {
public:
    // A holding in one account, or without one, as small numbers: the same
    // parts as duplicateKey plus the account, compared as integers.
    struct Place {
        uint32_t symbol = 0;
        uint32_t account = 0;  // 0: without an account
        // Ten-thousandths; for a quantity never plausible, minus the number
        // of its printed text.
        int64_t quantity = 0;
        bool operator==(const Place&) const = default;
        friend size_t qHash(const Place& place, size_t seed = 0) { return hashOf(place) ^ seed; }
    };
    static size_t hashOf(const Place& place);

    // `plausible` when the caller has already checked the position.
    void add(const Position& position, bool plausible = false);
    // Offers a plausible holding at `place` with its score; `make()` gives
    // its position and is called only when the merge keeps it.
    template <class Make>
    void offer(const Place& place, int score, Make&& make) {
        noteAccount(place.account);
        const uint32_t found = find(place);
        if (found && score <= kept_[found - 1].score) return;
        keep(place, found, score, make());
    }
    Place placeOf(const Position& position);
    // The place of a position with this symbol, quantity and account number
    // (as UTF-8), without making the position.
    Place placeOf(QStringView symbol, double quantity, std::optional<std::string_view> account);
    // Starts loading where `place` is kept, so that a later offer finds it in cache.
    void prefetch(const Place& place) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(place) & (slots_.size() - 1)]);
    }

    // The positions kept so far, in the order mergeDuplicates returns them.
    QList<Position> result() const;
    // The account numbers of every position offered or added so far.
    QSet<QString> accounts() const;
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
    struct Kept {
        size_t group;
        size_t index;  // in the group's `accounts`; `loose` for the one without
        int score;     // of the position kept there
    };
    struct Slot {
        Place place;
        uint32_t kept;  // 1 + index in kept_; 0: empty
    };
    static constexpr size_t loose = size_t(-1);

    // 1 + the index in kept_ of `place`; 0 when it has none yet.
    uint32_t find(const Place& place) const;
    void keep(const Place& place, uint32_t found, int score, Position position);
    void grow();
    void noteAccount(uint32_t account);

    TextIds symbols_;
    TextIds accounts_;
    TextIds oddQuantities_;
    std::vector<bool> offeredAccounts_;  // by account number
    std::vector<Group> groups_;
    QHash<Place, size_t> groupOf_;  // by holding: the place without its account
    std::vector<Kept> kept_;
    std::vector<Slot> slots_;  // open addressing; a power of two in size
};

}  // namespace holdara
