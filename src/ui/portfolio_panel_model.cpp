#include "ui/portfolio_panel_model.h"

#include "app/snapshot_variant.h"

namespace holdara::ui {

PortfolioPanelModel::PortfolioPanelModel(QObject* parent) : QAbstractListModel(parent) {
    rebuild();
}

void PortfolioPanelModel::setSnapshot(const QVariantMap& snapshot) {
    snapshotMap_ = snapshot;
    snapshot_ = snapshotFromVariant(snapshot);
    Q_EMIT snapshotChanged();
    rebuild();
}

void PortfolioPanelModel::setMaxRows(const QVariant& maxRows) {
    const std::optional<int> limit =
        maxRows.isValid() && !maxRows.isNull() ? std::optional<int>(maxRows.toInt()) : std::nullopt;
    if (limit == maxRows_) return;
    maxRows_ = limit;
    Q_EMIT maxRowsChanged();
    rebuild();
}

void PortfolioPanelModel::setSortColumn(const QString& column) {
    if (const auto parsed = sortColumnFromRaw(column)) setSort({*parsed, sort_.ascending});
}

void PortfolioPanelModel::setSortAscending(bool ascending) {
    setSort({sort_.column, ascending});
}

void PortfolioPanelModel::tapSort(const QString& column) {
    const auto parsed = sortColumnFromRaw(column);
    if (!parsed) return;
    PositionSort sort = sort_;
    sort.tap(*parsed);
    setSort(sort);
}

void PortfolioPanelModel::setSort(PositionSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    Q_EMIT sortChanged();
    rebuild();
}

void PortfolioPanelModel::rebuild() {
    beginResetModel();
    content_ = panelContent(snapshot_, sort_, maxRows_);
    endResetModel();
    Q_EMIT contentChanged();
}

int PortfolioPanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(content_.rows.size());
}

QVariant PortfolioPanelModel::data(const QModelIndex& index, int role) const {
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
            return row.quantity;
        case ValueRole:
            return row.value;
        case ChangeRole:
            return row.change;
        case ChangeSignRole:
            return row.changeSign;
        case FirstGroupRole:
            return row.firstGroup;
        default:
            return {};
    }
}

QHash<int, QByteArray> PortfolioPanelModel::roleNames() const {
    return {{HeadingRole, "heading"},       {IdRole, "rowId"},
            {LabelRole, "label"},           {QuantityRole, "quantity"},
            {ValueRole, "value"},           {ChangeRole, "change"},
            {ChangeSignRole, "changeSign"}, {FirstGroupRole, "firstGroup"}};
}

}  // namespace holdara::ui
