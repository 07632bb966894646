/*
 * Checks that failureLogText gives each kind of stored exception its own text: a plain Error its
 * message, an Error subclass its logText override, a std::exception its what(), and anything else
 * a fixed phrase.
 */
#include "base/failure_text.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace holdara {
namespace {

// An error whose description quotes something it must not log.
class QuotingError : public Error {
public:
    using Error::Error;
    // Overriding logText shows that failureLogText asks logText and not the description, so the
    // token text stays out of the log.
    QString logText() const override { return QStringLiteral("withheld"); }
};

TEST(FailureLogText, EachKindOfFailureGivesItsOwnText) {
    const struct {
        std::exception_ptr failure;
        const char* expected;
    } cases[] = {
        {std::make_exception_ptr(Error(QStringLiteral("Disk full."))), "Disk full."},
        {std::make_exception_ptr(QuotingError(QStringLiteral("token=abc"))), "withheld"},
        {std::make_exception_ptr(std::runtime_error("bad allocation")), "bad allocation"},
        {std::make_exception_ptr(42), "an exception of unknown type"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureLogText(c.failure), QLatin1String(c.expected));
}

}  // namespace
}  // namespace holdara
