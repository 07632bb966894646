#include <gtest/gtest.h>
#include <QGuiApplication>

// The entry of the desktop views' tests: Qt Quick items need a GUI
// application, so this takes the place of the support library's main. They
// draw nothing, so the off-screen platform serves unless one is chosen.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
