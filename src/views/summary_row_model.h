/*
 * A list model of summary rows for QML. The owner replaces all rows through setRows(). QML reads
 * each row's fields through the role names.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include "views/broker_texts.h"

namespace holdara::views {

// A broker's first holdings as the settings window lists them.
class SummaryRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each broker presentation has its own")

public:
    enum Role {
        // Starts past Qt::UserRole, so the roles never collide with Qt's own.
        LabelRole = Qt::UserRole + 1,
        AccountNameRole,
        ValueRole,
        DayPercentRole,
        ToneRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row with one model reset, or does nothing if the rows are equal.
    void setRows(const QList<SummaryRow>& rows);
    const QList<SummaryRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SummaryRow> rows_;
};

}  // namespace holdara::views
