#include "base/off_thread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <stdexcept>

#include "support/run_task.h"

namespace holdara {
namespace {

// The work runs on a worker; its result comes back whole.
TEST(OffThreadTest, ResultComesBackFromAWorkerThread) {
    QThread* const caller = QThread::currentThread();
    const auto [ranElsewhere, rows] = test::runTask(offThread([caller] {
        QList<QString> made;
        for (int i = 0; i < 1000; ++i) made.append(QString::number(i));
        return std::pair{QThread::currentThread() != caller, made};
    }));
    EXPECT_TRUE(ranElsewhere);
    ASSERT_EQ(rows.size(), 1000);
    EXPECT_EQ(rows.back(), QStringLiteral("999"));
}

// What the work throws reaches the awaiting coroutine as itself, so callers
// keep catching the errors they know.
TEST(OffThreadTest, AnExceptionIsRethrownAsItself) {
    const auto failing = [] {
        return offThread([]() -> int { throw std::invalid_argument("not in the correct format"); });
    };
    try {
        test::runTask(failing());
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "not in the correct format");
    }
}

}  // namespace
}  // namespace holdara
