/*
 * A list model that exposes a panel's PanelContent rows to QML. Setting the snapshot, the row
 * limit or the sort calls rebuild, which recomputes the content with panelContent. If the heading
 * and row layout is unchanged, rebuild emits dataChanged over all rows; otherwise it resets the
 * model. It then always emits contentChanged. data formats the raw numbers per role when asked.
 */
#include "ui/portfolio_panel_model.h"

#include "app/snapshot_variant.h"
#include "format/money_format.h"
#include "ui/account_groups.h"

#include <algorithm>

namespace holdara::ui {

PortfolioPanelModel::PortfolioPanelModel(QObject* parent) : QAbstractListModel(parent) {
    // Builds content from the default snapshot, so the model is consistent before any setter runs.
    rebuild();
}

void PortfolioPanelModel::setSnapshot(const QVariantMap& snapshot) {
    // Unlike the other setters, this rebuilds even when the snapshot is equal.
    snapshotMap_ = snapshot;
    snapshot_ = snapshotFromVariant(snapshot);
    Q_EMIT snapshotChanged();
    rebuild();
}

void PortfolioPanelModel::setMaxRows(const QVariant& maxRows) {
    // An invalid or null variant means no limit; any other value goes through toInt(), so 0 means
    // a limit of 0 rows.
    const std::optional<int> limit =
        maxRows.isValid() && !maxRows.isNull() ? std::optional<int>(maxRows.toInt()) : std::nullopt;
    // An unchanged limit emits nothing and keeps the rows.
    if (limit == maxRows_) return;
    maxRows_ = limit;
    Q_EMIT maxRowsChanged();
    rebuild();
}

void PortfolioPanelModel::setSortColumn(const QString& column) {
    // An unknown column name is ignored; the direction is kept.
    if (const auto parsed = sortColumnFromRaw(column)) setSort({*parsed, sort_.ascending});
}

void PortfolioPanelModel::setSortAscending(bool ascending) {
    setSort({sort_.column, ascending});
}

void PortfolioPanelModel::tapSort(const QString& column) {
    const auto parsed = sortColumnFromRaw(column);
    if (!parsed) return;
    PositionSort sort = sort_;
    // Tapped on a copy, so setSort can compare it with the current sort and skip an unchanged
    // result.
    sort.tap(*parsed);
    setSort(sort);
}

void PortfolioPanelModel::setSort(PositionSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    Q_EMIT sortChanged();
    rebuild();
}

namespace {

// Same number of lines with a heading or a row at each place: what a re-sort
// keeps, so the view can keep its built lines and only refresh their texts.
bool sameShape(const QList<PanelRow>& a, const QList<PanelRow>& b) {
    // The four-iterator std::equal also requires equal lengths.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const PanelRow& x, const PanelRow& y) {
                          return x.kind == y.kind && x.firstGroup == y.firstGroup;
                      });
}

}  // namespace

void PortfolioPanelModel::rebuild() {
    PanelContent content = panelContent(snapshot_, sort_, maxRows_);
    if (sameShape(content.rows, content_.rows)) {
        content_ = std::move(content);
        // An empty list has no range to report.
        if (!content_.rows.isEmpty()) {
            Q_EMIT dataChanged(index(0), index(int(content_.rows.size()) - 1));
        }
    } else {
        beginResetModel();
        content_ = std::move(content);
        endResetModel();
    }
    Q_EMIT contentChanged();
}

int PortfolioPanelModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(content_.rows.size());
}

QVariant PortfolioPanelModel::data(const QModelIndex& index, int role) const {
    // An index from another model, or out of range, yields an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const PanelRow& row = content_.rows[index.row()];
    switch (role) {
        case HeadingRole:
            return row.kind == PanelRow::Kind::heading;
        case IdRole:
            return row.id;
        case Qt::DisplayRole:
        case LabelRole:
            return row.label;
        case QuantityRole:
            return MoneyFormat::shareCount(row.quantity);
        case ValueRole:
            return MoneyFormat::usd(row.value);
        case ChangeRole:
            // Empty for headings whose account did not move.
            return row.hasChange ? MoneyFormat::percent(row.change) : QString();
        case ChangeSignRole:
            // Computed from change even without hasChange, when change is 0.
            return gainSign(row.change);
        case FirstGroupRole:
            return row.firstGroup;
        default:
            return {};
    }
}

QHash<int, QByteArray> PortfolioPanelModel::roleNames() const {
    // Qt::DisplayRole has no name here, so QML reads the label only as "label".
    return {{HeadingRole, "heading"},       {IdRole, "rowId"},
            {LabelRole, "label"},           {QuantityRole, "quantity"},
            {ValueRole, "value"},           {ChangeRole, "change"},
            {ChangeSignRole, "changeSign"}, {FirstGroupRole, "firstGroup"}};
}

}  // namespace holdara::ui
