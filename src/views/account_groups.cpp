/*
 * Groups a panel's positions into account blocks and picks the day move shown for a block.
 * accountGroups makes one block per grouping key in the order keys first appear, adding up each
 * block's effective value. It then stable-sorts the blocks by that total, largest first, so blocks
 * with equal totals keep their first-seen order. With a limit, each block's rows are sorted by the
 * given PositionSort and a single row budget is spent across the blocks in turn.
 * shownAccountDayMove looks up a block's move by its id.
 */
#include "views/account_groups.h"

#include <QHash>
#include <algorithm>

namespace holdara::views {

QString groupingKey(const Position& position) {
    // An account id that is present but empty still wins, so such positions all share the empty
    // key rather than grouping by name.
    return position.accountId ? *position.accountId : position.displayAccountName();
}

QList<AccountPositionGroup> accountGroups(const QList<Position>& positions,
                                          std::optional<int> limit, const PositionSort& sort) {
    struct Block {
        AccountPositionGroup group;
        double total = 0;
    };
    QList<Block> blocks;
    QHash<QString, qsizetype> indexByKey;
    for (const Position& position : positions) {
        const QString key = groupingKey(position);
        auto found = indexByKey.constFind(key);
        if (found == indexByKey.cend()) {
            // The index is taken before the append, so it is the new block's position in blocks.
            found = indexByKey.insert(key, blocks.size());
            // The block takes its name from the first position seen with that key.
            blocks.append({{key, position.displayAccountName(), {}}, 0});
        }
        Block& block = blocks[*found];
        block.group.positions.append(position);
        block.total += position.effectiveValue();
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.total > b.total; });

    QList<AccountPositionGroup> groups;
    // Without a limit, rows stay in input order and the sort is never applied.
    if (!limit) {
        for (Block& block : blocks) groups.append(std::move(block.group));
        return groups;
    }
    // Example: limit 5 and blocks of 3 and 4 rows keep 3, then 2, and any later block is dropped;
    // a limit of 0 or less gives no groups.
    int remaining = *limit;
    for (Block& block : blocks) {
        if (remaining <= 0) break;
        QList<Position> kept = sort.sorted(block.group.positions);
        if (kept.size() > remaining) kept.resize(remaining);
        remaining -= int(kept.size());
        block.group.positions = std::move(kept);
        groups.append(std::move(block.group));
    }
    return groups;
}

std::optional<AccountDayMove> shownAccountDayMove(const std::optional<QList<AccountDayMove>>& moves,
                                                  const QString& groupId) {
    if (!moves) return std::nullopt;
    const auto first = std::find_if(moves->cbegin(), moves->cend(), [&](const AccountDayMove& m) {
        return m.accountId == groupId;
    });
    if (first == moves->cend()) return std::nullopt;
    // Only the first move for the account is considered; if both its figures are zero it counts as
    // no move, even if later entries differ.
    if (first->dayChangePercent == 0 && first->dayChangeValue == 0) return std::nullopt;
    return *first;
}

}  // namespace holdara::views
