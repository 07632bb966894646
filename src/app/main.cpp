#include <QApplication>
#include <QtQml/QQmlExtensionPlugin>

#include "app/broker_adapters.h"
#include "app/widget_host_launch.h"
#include "base/translations.h"
#include "ui/desktop_shell.h"
#include "ui/single_instance.h"

Q_IMPORT_QML_PLUGIN(Holdara_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

int main(int argc, char** argv) {
    using holdara::ui::SingleInstance;
    holdara::ui::DesktopShell::preferX11();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zelmor"));
    QApplication::setApplicationName(QStringLiteral("Holdara"));
    QApplication::setDesktopFileName(QStringLiteral("com.zelmor.Holdara"));
    QApplication::setQuitOnLastWindowClosed(false);
    holdara::installTranslations();

    const SingleInstance::Request request = SingleInstance::requestFrom(app.arguments());
    SingleInstance instance;
    if (instance.claim() == SingleInstance::Claim::heldByAnother) {
        return instance.forward(request) ? 0 : 1;
    }

    holdara::AppState state(holdara::standardAppServices());
    holdara::ui::DesktopShell shell(state);
    QObject::connect(&instance, &SingleInstance::requested, &shell,
                     &holdara::ui::DesktopShell::handle);
    shell.launch(request);
    holdara::WidgetHostLaunch::startIfPlaced();
    return QApplication::exec();
}
