/*
 * Exposes a list of SummaryRow values to QML as a flat list. Every change replaces the whole list
 * with a model reset. Each row's fields are served under named roles.
 */
#include "views/summary_row_model.h"

namespace holdara::views {

void SummaryRowModel::setRows(const QList<SummaryRow>& rows) {
    // Equal lists cause no reset, so views keep their state.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int SummaryRowModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no index has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SummaryRowModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and indexes with a parent, so `rows_[index.row()]` stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SummaryRow& row = rows_[index.row()];
    switch (role) {
        // Display and label give the same text.
        case Qt::DisplayRole:
        case LabelRole:
            return row.label;
        case AccountNameRole:
            return row.accountName;
        case ValueRole:
            return row.value;
        case DayPercentRole:
            return row.dayPercent;
        case ToneRole:
            // Wrapped so QML receives the enum value rather than a number.
            return QVariant::fromValue(row.tone);
        default:
            return {};
    }
}

QHash<int, QByteArray> SummaryRowModel::roleNames() const {
    // The display role has no name, so QML reads the text as `label`.
    return {{LabelRole, "label"},
            {AccountNameRole, "accountName"},
            {ValueRole, "value"},
            {DayPercentRole, "dayPercent"},
            {ToneRole, "tone"}};
}

}  // namespace holdara::views
