#pragma once

#include <QImage>
#include <QQmlEngine>
#include <memory>

#include "views/broker_presentation.h"
#include "widgets/positions_widget_view.h"

class QQuickItem;
class QQuickWindow;

namespace holdara::widgets {

// Draws widgets into images without a desktop: one window of its own, kept
// between renderings so that only the first pays for loading the views.
class WidgetRenderer {
public:
    WidgetRenderer();
    ~WidgetRenderer();
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;

    // The widget at its family's size (times the screen's pixel ratio); a
    // null image when the views could not be loaded (the reason is logged).
    QImage render(const PositionsWidgetView& view);
    // The drawn widget, whose item tree holds the texts of the last rendering.
    QQuickItem* surface() const { return surface_; }

private:
    QQmlEngine engine_;
    views::BrokerPresentation presentation_{BrokerKind::fidelity};
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* surface_ = nullptr;
};

}  // namespace holdara::widgets
