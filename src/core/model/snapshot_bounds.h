#pragma once

#include <QString>

#include "model/portfolio_snapshot.h"

namespace holdara {

// How much of a broker's answer a snapshot keeps. Far above any real account,
// these keep a broken or hostile answer from stalling every surface: the
// texts are laid out on the main thread, and every position is a row.
struct SnapshotBounds {
    static constexpr qsizetype symbolLength = 64;
    static constexpr qsizetype nameLength = 256;  // names, account names and identifiers
    static constexpr qsizetype messageLength = 1000;
    static constexpr qsizetype maxPositions = 20000;
};

// `text` when it holds at most `most` characters, else its beginning and "…"
// in `most` characters (a surrogate pair is never split).
QString boundedText(const QString& text, qsizetype most);

// Bounds every text of `snapshot` that came from outside, and keeps the
// `maxPositions` most valuable positions with a message saying so when there
// are more. Applied where a snapshot is made from an answer and where a
// stored one is read.
void boundSnapshot(PortfolioSnapshot& snapshot);

}  // namespace holdara
