#pragma once

#include <QString>
#include <vector>

#include "model/portfolio_snapshot.h"
#include "ui/date_text.h"

namespace holdara::ui {

// One holding in a broker's summary of the settings window.
struct SummaryRow {
    QString label;
    QString accountName;
    double value = 0;
    double dayPercent = 0;

    bool operator==(const SummaryRow&) const = default;
};

// What the settings window shows of one snapshot: its message alone, or the
// totals, the time of the update and the first rows.
struct SnapshotSummary {
    enum class Kind { nothing, errorMessage, message, holdings };

    static constexpr qsizetype rowLimit = 8;

    Kind kind = Kind::nothing;
    QString message;
    double totalValue = 0;
    double dayChangeValue = 0;
    QString updatedText;
    std::vector<SummaryRow> rows;

    static SnapshotSummary of(const PortfolioSnapshot& snapshot, const DateText& dates);
};

}  // namespace holdara::ui
