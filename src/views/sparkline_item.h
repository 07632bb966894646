#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

namespace holdara::views {

// A line through values, scaled to the item: painted, so that it draws with
// every scene graph backend, the software one included.
class SparklineItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr qreal penWidth = 1.5;

    explicit SparklineItem(QQuickItem* parent = nullptr);

    const QList<qreal>& values() const { return values_; }
    void setValues(const QList<qreal>& values);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The line's points in an area of `size`, the lowest value at the bottom,
    // with `inset` kept free at the top and bottom for the pen.
    static QList<QPointF> points(const QList<qreal>& values, QSizeF size, qreal inset);

    void paint(QPainter* painter) override;

protected:
    // Draws `line`, the points of this item's values, in its colour.
    void drawLine(QPainter* painter, const QList<QPointF>& line) const;

Q_SIGNALS:
    void valuesChanged();
    void colorChanged();

private:
    QList<qreal> values_;
    QColor color_;
};

}  // namespace holdara::views
