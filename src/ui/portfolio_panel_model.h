/*
 * A QML list model for one portfolio panel. QML writes the snapshot map, the row limit and the
 * sort, and reads back header figures and list rows. Every read-only header property returns a
 * field of content_ and shares the one contentChanged signal, so the header figures always change
 * together. The two sort properties share sortChanged and are both held in one PositionSort.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QVariantMap>

#include "model/portfolio_snapshot.h"
#include "ui/panel_content.h"

namespace holdara::ui {

// What one PortfolioPanelView shows: the header figures and one list row per
// account heading or position, rebuilt from the snapshot on every change.
class PortfolioPanelModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap snapshot READ snapshot WRITE setSnapshot NOTIFY snapshotChanged)
    // The most position rows in all groups together (0 or less: none);
    // undefined or null for no limit.
    Q_PROPERTY(QVariant maxRows READ maxRows WRITE setMaxRows NOTIFY maxRowsChanged)
    // "symbol", "quantity", "value" or "change".
    Q_PROPERTY(QString sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortChanged)
    Q_PROPERTY(QString brokerTitle READ brokerTitle NOTIFY contentChanged)
    Q_PROPERTY(bool showsTotals READ showsTotals NOTIFY contentChanged)
    Q_PROPERTY(bool showsList READ showsList NOTIFY contentChanged)
    Q_PROPERTY(QString total READ total NOTIFY contentChanged)
    Q_PROPERTY(QString dayChange READ dayChange NOTIFY contentChanged)
    Q_PROPERTY(QString dayPercent READ dayPercent NOTIFY contentChanged)
    Q_PROPERTY(int dayChangeSign READ dayChangeSign NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)

public:
    // Custom roles start just after Qt::UserRole and count up from there: HeadingRole is UserRole
    // + 1, IdRole is UserRole + 2, and so on through FirstGroupRole.
    enum Role {
        HeadingRole = Qt::UserRole + 1,
        IdRole,
        LabelRole,
        QuantityRole,
        ValueRole,
        ChangeRole,
        ChangeSignRole,
        FirstGroupRole,
    };

    explicit PortfolioPanelModel(QObject* parent = nullptr);

    QVariantMap snapshot() const { return snapshotMap_; }
    void setSnapshot(const QVariantMap& snapshot);
    // No limit is held as an empty optional and read back as an invalid QVariant, which QML sees
    // as undefined; a limit of 5 reads back as 5.
    QVariant maxRows() const { return maxRows_ ? QVariant(*maxRows_) : QVariant(); }
    void setMaxRows(const QVariant& maxRows);
    // The property speaks the column's raw string, so PositionSortColumn::value reads back as
    // "value".
    QString sortColumn() const { return rawValue(sort_.column); }
    void setSortColumn(const QString& column);
    bool sortAscending() const { return sort_.ascending; }
    void setSortAscending(bool ascending);

    // The sort button's action for the column's raw value.
    Q_INVOKABLE void tapSort(const QString& column);

    // Each of these getters returns a field of content_, so they can only change when content_ is
    // replaced.
    QString brokerTitle() const { return content_.brokerTitle; }
    bool showsTotals() const { return content_.showsTotals; }
    bool showsList() const { return content_.showsList; }
    QString total() const { return content_.total; }
    QString dayChange() const { return content_.dayChange; }
    QString dayPercent() const { return content_.dayPercent; }
    int dayChangeSign() const { return content_.dayChangeSign; }
    QString message() const { return content_.message; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void snapshotChanged();
    void maxRowsChanged();
    // One signal serves both sortColumn and sortAscending.
    void sortChanged();
    void contentChanged();

private:
    void rebuild();
    void setSort(PositionSort sort);

    // snapshotMap_ is what the snapshot property reads back; snapshot_ is kept beside it as a
    // PortfolioSnapshot.
    QVariantMap snapshotMap_;
    PortfolioSnapshot snapshot_;
    // Empty means there is no row limit.
    std::optional<int> maxRows_;
    // Starts from PositionSort's defaults: the value column, descending.
    PositionSort sort_;
    PanelContent content_;
};

}  // namespace holdara::ui
