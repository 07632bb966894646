/*
 * Extends the sparkline with dotted guides at the top and bottom of the line's range. It can also
 * mark one point with a vertical line and a dot. Changing either extra property repaints.
 */
#include "views/value_chart_item.h"

#include <QPainter>

namespace holdara::views {

ValueChartItem::ValueChartItem(QQuickItem* parent) : SparklineItem(parent) {}

void ValueChartItem::setCrosshair(int index) {
    if (index == crosshair_) return;
    crosshair_ = index;
    Q_EMIT crosshairChanged();
    update();
}

void ValueChartItem::setGuideColor(const QColor& color) {
    if (color == guideColor_) return;
    guideColor_ = color;
    Q_EMIT guideColorChanged();
    update();
}

void ValueChartItem::paint(QPainter* painter) {
    const QList<QPointF> line = points(values(), size(), penWidth);
    if (line.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(guideColor_, 1, Qt::DotLine));
    // Since points() insets by the pen width, these guides lie exactly at the highest and the
    // lowest point.
    for (const qreal y : {penWidth, height() - penWidth}) {
        painter->drawLine(QPointF(0, y), QPointF(width(), y));
    }
    // Drawn after the guides so the line covers them.
    drawLine(painter, line);
    // An index outside the points, including -1, draws no marker.
    if (crosshair_ < 0 || crosshair_ >= line.size()) return;
    const QPointF at = line[crosshair_];
    painter->setPen(QPen(guideColor_, 1));
    painter->drawLine(QPointF(at.x(), 0), QPointF(at.x(), height()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(color());
    // A dot of three pen widths' radius, 4.5 px.
    painter->drawEllipse(at, 3 * penWidth, 3 * penWidth);
}

}  // namespace holdara::views
