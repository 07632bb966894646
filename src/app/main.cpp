#include <QApplication>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "app/broker_adapters.h"
#include "ui/app_context.h"

Q_IMPORT_QML_PLUGIN(HoldaraPlugin)

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zelmor"));
    QApplication::setApplicationName(QStringLiteral("Holdara"));
    QApplication::setQuitOnLastWindowClosed(false);

    holdara::AppState state(holdara::standardAppServices());
    holdara::ui::WindowRegistry windows;
    holdara::ui::AppContext context(&state, &windows);
    holdara::ui::AppContext::install(&context);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    return QApplication::exec();
}
