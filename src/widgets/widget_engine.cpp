#include "widgets/widget_engine.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include "store/history_series.h"
#include "views/refused_network.h"
#include "views/static_text_accessible.h"
#include "views/value_chart_model.h"

// The widget programs and their tests create their engines here, so the
// modules' static plugins are imported once, with the code that needs them.
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Holdara_WidgetsPlugin)

namespace holdara::widgets {

void prepareWidgetEngine(QQmlEngine& engine) {
    if (QQuickStyle::name().isEmpty()) QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // Chosen once, before the first window exists.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software);
    engine.addImportPath(QStringLiteral("qrc:/"));
    views::refuseNetwork(engine);
    views::StaticTextAccessible::install();
    // The large widget charts the value history, read-only like the snapshots.
    views::ValueChartModel::setReader(&storedHistorySeries);
}

}  // namespace holdara::widgets
