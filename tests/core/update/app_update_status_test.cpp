/*
 * Checks the text each update status shows the user, that a default-constructed status equals the
 * idle one, and that two available statuses with different version labels compare unequal, so
 * equality takes the label into account.
 */
#include "update/app_update_status.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

TEST(AppUpdateStatus, Messages) {
    EXPECT_EQ(AppUpdateStatus::available("1.4.2 (57)").message(),
              "Version 1.4.2 (57) is available.");
    EXPECT_EQ(AppUpdateStatus::failed("Offline.").message(), "Offline.");
    EXPECT_EQ(AppUpdateStatus::idle().message(), "Not checked yet.");
    EXPECT_EQ(AppUpdateStatus::checking().message(),
              QString::fromUtf8("Checking for updates\u2026"));
    EXPECT_EQ(AppUpdateStatus::upToDate().message(), "You're on the latest version.");
    EXPECT_EQ(AppUpdateStatus(), AppUpdateStatus::idle());
    EXPECT_NE(AppUpdateStatus::available("1"), AppUpdateStatus::available("2"));
}

}  // namespace
}  // namespace holdara
