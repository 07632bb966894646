#include <gtest/gtest.h>
#include <QGuiApplication>

#include "base/translations.h"

// Test programs that draw Qt Quick views need a GUI application. They draw
// off screen unless the session asks for another platform.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    holdara::installTranslations();
    return RUN_ALL_TESTS();
}
