#include <gtest/gtest.h>
#include <QApplication>
#include <QtQml/QQmlExtensionPlugin>

#include "base/translations.h"

Q_IMPORT_QML_PLUGIN(Holdara_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Holdara_ViewsPlugin)

// The desktop tests make windows and a tray entry: they need a widgets
// application on the session's display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    holdara::installTranslations();
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
