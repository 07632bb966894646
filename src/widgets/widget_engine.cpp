#include "widgets/widget_engine.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

// The widget programs and their tests create their engines here, so the
// module's static plugin is imported once, with the code that needs it.
Q_IMPORT_QML_PLUGIN(HoldaraPlugin)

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
}

}  // namespace holdara::widgets
