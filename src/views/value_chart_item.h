#pragma once

#include "views/sparkline_item.h"

namespace holdara::views {

// A value chart's drawing: the line of its values between guides at the
// highest and the lowest value, and a crosshair at one of its points.
class ValueChartItem : public SparklineItem {
    Q_OBJECT
    QML_ELEMENT
    // The point the crosshair marks; -1 for none.
    Q_PROPERTY(int crosshair READ crosshair WRITE setCrosshair NOTIFY crosshairChanged)
    Q_PROPERTY(QColor guideColor READ guideColor WRITE setGuideColor NOTIFY guideColorChanged)

public:
    explicit ValueChartItem(QQuickItem* parent = nullptr);

    int crosshair() const { return crosshair_; }
    void setCrosshair(int index);
    QColor guideColor() const { return guideColor_; }
    void setGuideColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void crosshairChanged();
    void guideColorChanged();

private:
    int crosshair_ = -1;
    QColor guideColor_;
};

}  // namespace holdara::views
