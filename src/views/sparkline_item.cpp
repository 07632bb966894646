/*
 * Paints a polyline through a list of values, scaled so the lowest sits at the bottom and the
 * highest at the top. Setting the values or the colour schedules a repaint. points() does the
 * scaling as a static helper, which subclasses reuse. NaN and infinite values are dropped first,
 * so the remaining points are spaced evenly.
 */
#include "views/sparkline_item.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace holdara::views {

SparklineItem::SparklineItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SparklineItem::setValues(const QList<qreal>& values) {
    // An unchanged list emits nothing and does not repaint.
    if (values == values_) return;
    values_ = values;
    Q_EMIT valuesChanged();
    update();
}

void SparklineItem::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

QList<QPointF> SparklineItem::points(const QList<qreal>& values, QSizeF size, qreal inset) {
    QList<qreal> finite;
    for (qreal value : values) {
        if (std::isfinite(value)) finite.append(value);
    }
    // With fewer than two finite values, or no area, there is no line, and paint() draws nothing.
    if (finite.size() < 2 || size.isEmpty()) return {};
    const auto [low, high] = std::minmax_element(finite.cbegin(), finite.cend());
    const qreal span = *high - *low;
    const qreal height = std::max<qreal>(0, size.height() - 2 * inset);
    QList<QPointF> out;
    out.reserve(finite.size());
    for (qsizetype i = 0; i < finite.size(); ++i) {
        // A flat line sits in the middle.
        const qreal share = span > 0 ? (finite[i] - *low) / span : 0.5;
        out.append(
            {qreal(i) * size.width() / qreal(finite.size() - 1), inset + height - share * height});
    }
    return out;
}

void SparklineItem::paint(QPainter* painter) {
    // The inset equals the pen width, so the stroke at the extremes is not clipped.
    const QList<QPointF> line = points(values_, size(), penWidth);
    if (line.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    drawLine(painter, line);
}

void SparklineItem::drawLine(QPainter* painter, const QList<QPointF>& line) const {
    painter->setPen(QPen(color_, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QPolygonF(line));
}

}  // namespace holdara::views
