/*
 * Keeps a list model's lines in step with a presentation's snapshot, a sort and a row limit. Each
 * setter that changes something emits its signal and calls rebuild, which makes the rows with
 * panelRows either in place or on a worker thread. show then puts them in, with dataChanged when
 * the shape is unchanged and a model reset otherwise. Between classBegin and componentComplete
 * rebuild does nothing, so a QML declaration builds once. data formats figures when they are read,
 * through the presentation's current FigureText.
 */
#include "views/portfolio_panel_model.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "views/tone.h"

namespace holdara::views {

PortfolioPanelModel::PortfolioPanelModel(QObject* parent) : QAbstractListModel(parent) {}

void PortfolioPanelModel::setPresentation(BrokerPresentation* presentation) {
    if (presentation == presentation_) return;
    // Drops every connection from the old presentation to this model, so its later changes no
    // longer rebuild these rows.
    if (presentation_) presentation_->disconnect(this);
    presentation_ = presentation;
    if (presentation_) {
        connect(presentation_, &BrokerPresentation::changed, this, &PortfolioPanelModel::rebuild);
        // Its rows go with it; the pointer is already null when this runs.
        connect(presentation_, &QObject::destroyed, this, &PortfolioPanelModel::rebuild,
                Qt::QueuedConnection);
    }
    Q_EMIT presentationChanged();
    // With a null presentation this shows an empty list.
    rebuild();
}

// A value of 0 or less is still a limit and keeps every position row out; only clearMaxRows
// removes the limit, although maxRows() reports 0 in both cases.
void PortfolioPanelModel::setMaxRows(int maxRows) {
    setLimit(maxRows);
}

void PortfolioPanelModel::clearMaxRows() {
    setLimit(std::nullopt);
}

void PortfolioPanelModel::setLimit(std::optional<int> limit) {
    // Two empty optionals, or two equal limits such as 5 and 5, count as no change and skip the
    // rebuild.
    if (limit == maxRows_) return;
    maxRows_ = limit;
    Q_EMIT maxRowsChanged();
    rebuild();
}

void PortfolioPanelModel::setSortColumn(PositionSortColumn column) {
    setSort({column, sort_.ascending});
}

void PortfolioPanelModel::setSortAscending(bool ascending) {
    setSort({sort_.column, ascending});
}

void PortfolioPanelModel::setAsynchronous(bool asynchronous) {
    if (asynchronous == asynchronous_) return;
    asynchronous_ = asynchronous;
    // No rebuild here: the new mode applies from the next rebuild onward.
    Q_EMIT asynchronousChanged();
}

void PortfolioPanelModel::classBegin() {
    declaring_ = true;
}

void PortfolioPanelModel::componentComplete() {
    declaring_ = false;
    // The single build of a QML declaration, made once every initial property has been set.
    rebuild();
}

void PortfolioPanelModel::tapSort(PositionSortColumn column) {
    // tap works on a copy so that setSort can compare the new sort with sort_; a tap always
    // changes either the column or the direction.
    PositionSort sort = sort_;
    sort.tap(column);
    setSort(sort);
}

void PortfolioPanelModel::setSort(PositionSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    // One signal serves both sortColumn and sortAscending.
    Q_EMIT sortChanged();
    rebuild();
}

namespace {

// Same number of lines with a heading or a row at each place: what a re-sort
// keeps, so the view can keep its built lines and only refresh their texts.
bool sameShape(const QList<PanelRow>& a, const QList<PanelRow>& b) {
    // With both ranges given, std::equal returns false when the sizes differ, so 3 lines against 4
    // forces a reset.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const PanelRow& x, const PanelRow& y) {
                          return x.kind == y.kind && x.firstGroup == y.firstGroup;
                      });
}

}  // namespace

void PortfolioPanelModel::rebuild() {
    if (declaring_) return;
    // The counter is raised before the early returns, so an empty or synchronous build also
    // outdates any worker build still running.
    const quint64 build = ++builds_;
    if (!presentation_) return show({});
    if (!asynchronous_) return show(panelRows(presentation_->snapshot(), sort_, maxRows_));
    // The copy shares the snapshot's data; the worker only reads it.
    QtConcurrent::run(&panelRows, presentation_->snapshot(), sort_, maxRows_)
        .then(this, [this, build](QList<PanelRow> rows) {
            // Results of an outdated build are dropped: if build 4 finishes after build 5 was
            // asked for, 4 != 5 and nothing changes.
            if (build == builds_) show(std::move(rows));
        });
}

void PortfolioPanelModel::show(QList<PanelRow> rows) {
    // Two empty lists have the same shape and need no signal, which the isEmpty check below
    // covers.
    if (sameShape(rows, rows_)) {
        rows_ = std::move(rows);
        if (!rows_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    // A different shape resets the whole model, so the view rebuilds its delegates.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PortfolioPanelModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no valid parent has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PortfolioPanelModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const PanelRow& row = rows_[index.row()];
    // Without a presentation, a default FigureText formats the figures.
    const FigureText figures = presentation_ ? presentation_->figures() : FigureText();
    switch (role) {
        case HeadingRole:
            return row.kind == PanelRow::Kind::heading;
        case IdRole:
            return row.id;
        case Qt::DisplayRole:
        case LabelRole:
            return row.label;
        case QuantityRole:
            return figures.shareCount(row.quantity);
        case ValueRole:
            return figures.usd(row.value);
        case ChangeRole:
            return row.hasChange ? figures.percent(row.change) : QString();
        case ToneRole:
            // The tone is taken from change even for a heading without a move, where change is 0.
            return QVariant::fromValue(shownTone(row.change, figures.hidesPercents()));
        case FirstGroupRole:
            return row.firstGroup;
        case SpokenTextRole:
            return spokenText(row, figures);
        default:
            return {};
    }
}

QHash<int, QByteArray> PortfolioPanelModel::roleNames() const {
    // QML delegates read the rows through these names; Qt::DisplayRole has no name here but
    // returns the label.
    return {{HeadingRole, "heading"},
            {IdRole, "rowId"},
            {LabelRole, "label"},
            {QuantityRole, "quantity"},
            {ValueRole, "value"},
            {ChangeRole, "change"},
            {ToneRole, "tone"},
            {FirstGroupRole, "firstGroup"},
            {SpokenTextRole, "spokenText"}};
}

}  // namespace holdara::views
