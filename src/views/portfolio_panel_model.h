#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <optional>

#include "views/broker_presentation.h"
#include "views/panel_rows.h"

namespace holdara::views {

// The list of one PortfolioPanelView: a line per account heading or position
// of its presentation's snapshot, in the view's own sort and row limit,
// rebuilt whenever the snapshot changes. Asynchronous, the lines are made on a
// worker thread and replace the old ones when ready (a snapshot of thousands of
// positions then never holds up the view's thread).
class PortfolioPanelModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(holdara::views::BrokerPresentation* presentation READ presentation WRITE
                   setPresentation NOTIFY presentationChanged)
    // The most position rows in all groups together (0 or less: none); reset
    // (undefined) for no limit.
    Q_PROPERTY(int maxRows READ maxRows WRITE setMaxRows RESET clearMaxRows NOTIFY maxRowsChanged)
    Q_PROPERTY(holdara::views::SortColumns::PositionSortColumn sortColumn READ sortColumn WRITE
                   setSortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)

public:
    enum Role {
        HeadingRole = Qt::UserRole + 1,
        IdRole,
        LabelRole,
        QuantityRole,
        ValueRole,
        ChangeRole,
        ToneRole,
        FirstGroupRole,
        SpokenTextRole,  // the whole line for screen readers
    };

    explicit PortfolioPanelModel(QObject* parent = nullptr);

    BrokerPresentation* presentation() const { return presentation_; }
    void setPresentation(BrokerPresentation* presentation);
    int maxRows() const { return maxRows_.value_or(0); }
    void setMaxRows(int maxRows);
    void clearMaxRows();
    PositionSortColumn sortColumn() const { return sort_.column; }
    void setSortColumn(PositionSortColumn column);
    bool sortAscending() const { return sort_.ascending; }
    void setSortAscending(bool ascending);
    bool asynchronous() const { return asynchronous_; }
    void setAsynchronous(bool asynchronous);

    // The sort button's action.
    Q_INVOKABLE void tapSort(holdara::views::SortColumns::PositionSortColumn column);

    const QList<PanelRow>& rows() const { return rows_; }

    // Declared in QML, the lines are first made once every property is set.
    void classBegin() override;
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void presentationChanged();
    void maxRowsChanged();
    void sortChanged();
    void asynchronousChanged();

private:
    void rebuild();
    void show(QList<PanelRow> rows);
    void setLimit(std::optional<int> limit);
    void setSort(PositionSort sort);

    QPointer<BrokerPresentation> presentation_;
    std::optional<int> maxRows_;
    PositionSort sort_;
    QList<PanelRow> rows_;
    bool asynchronous_ = false;
    bool declaring_ = false;
    // Counts the builds asked for: only the latest one's lines are shown.
    quint64 builds_ = 0;
};

}  // namespace holdara::views
