#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "model/portfolio_snapshot.h"
#include "store/alert_settings.h"
#include "store/announced_moves.h"

namespace holdara {

// One figure that moved a lot today.
struct Move {
    QString label;   // the broker's title or the holding's label: "Public", "NVDA"
    double percent;  // the day's change in percent points, signed
    double value;    // the broker's total or the holding's value after the move

    bool operator==(const Move&) const = default;
};

// What of one broker's figures is to be announced now.
struct MoveAlert {
    std::optional<Move> broker;
    // Every holding that crossed at once, the largest move first: one notice.
    QList<Move> positions;

    bool isEmpty() const { return !broker && positions.isEmpty(); }
    bool operator==(const MoveAlert&) const = default;
};

// Decides which large day moves are announced, and remembers them. A subject
// (a broker's total, one holding of a broker) is announced once per trading
// day when its move reaches the threshold, and again only after the move has
// grown by another full threshold since. Only figures that are current and
// were read in today's session count, and only while that session runs.
class MoveAlerts {
public:
    // `announced`: what an earlier run announced.
    explicit MoveAlerts(AnnouncedMoves announced = {}) : announced_(std::move(announced)) {}

    MoveAlert take(const PortfolioSnapshot& snapshot, const SnapshotHealth& health,
                   const AlertSettings& settings, const QDateTime& now);
    const AnnouncedMoves& announced() const { return announced_; }

private:
    bool crosses(const QString& subject, double percent, double value, double threshold);

    AnnouncedMoves announced_;
};

}  // namespace holdara
