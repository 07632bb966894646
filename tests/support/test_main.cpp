#include <gtest/gtest.h>
#include <QCoreApplication>

#include "base/translations.h"

// Tests that await coroutines, timers or D-Bus need an application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    holdara::installTranslations();
    return RUN_ALL_TESTS();
}
