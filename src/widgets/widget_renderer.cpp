#include "widgets/widget_renderer.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include "views/qml_object.h"
#include "views/value_chart_model.h"
#include "widgets/widget_engine.h"
#include "widgets/widgets_log.h"

namespace holdara::widgets {

namespace {

const QUrl surfaceSource(QStringLiteral("qrc:/Holdara/Widgets/qml/WidgetSurface.qml"));

// Off screen a window has no alpha channel: the card is drawn opaque and its
// corners are cut out here, so the picture shows the widget's shape.
QImage withRoundedCorners(const QImage& grabbed, qreal radius) {
    QImage mask(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(grabbed.devicePixelRatio());
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.setBrush(Qt::black);
    maskPainter.drawRoundedRect(QRectF(QPointF(), grabbed.deviceIndependentSize()), radius, radius);
    maskPainter.end();

    QImage shaped = grabbed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shaped);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(), mask);
    return shaped;
}

}  // namespace

WidgetRenderer::WidgetRenderer() {
    prepareWidgetEngine(engine_);
    window_ = std::make_unique<QQuickWindow>();
    window_->setColor(Qt::transparent);
    surface_ = views::createQml<QQuickItem>(
        engine_, surfaceSource,
        {{QStringLiteral("presentation"), QVariant::fromValue(&presentation_)},
         {QStringLiteral("translucent"), false}},
        lcWidgets());
    if (!surface_) return;
    surface_->setParent(window_.get());
    surface_->setParentItem(window_->contentItem());
}

WidgetRenderer::~WidgetRenderer() = default;

QImage WidgetRenderer::render(const PositionsWidgetView& view) {
    if (!surface_) return {};
    const QSize size = familySize(view.family);
    window_->resize(size);
    surface_->setSize(size);
    view.showOn(*surface_, presentation_);
    if (!window_->isVisible()) window_->show();
    // The picture is taken at once: the chart's history is read first.
    views::ValueChartModel::finishReads();
    return withRoundedCorners(window_->grabWindow(), surface_->property("cornerRadius").toReal());
}

}  // namespace holdara::widgets
