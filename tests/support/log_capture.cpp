/*
 * Sends the messages of one logging category into the list of the single live LogCapture, reached
 * through a global pointer that the constructor sets and the destructor clears. Messages of any
 * other category go to the handler that was installed before.
 */
#include "support/log_capture.h"

#include <QLoggingCategory>
#include <QMutexLocker>

namespace holdara::test {

namespace {
LogCapture* active = nullptr;
}  // namespace

LogCapture::LogCapture(const char* category) : category_(QString::fromLatin1(category)) {
    Q_ASSERT(!active);
    active = this;
    previous_ = qInstallMessageHandler(&LogCapture::handle);
    // These rules replace any set earlier through setFilterRules, and the destructor clears them
    // again.
    QLoggingCategory::setFilterRules(category_ + QStringLiteral(".debug=true"));
}

LogCapture::~LogCapture() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous_);
    active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QLatin1String(context.category) == active->category_) {
        // Workers log too (the page is parsed off the main thread).
        const QMutexLocker lock(&active->mutex_);
        active->lines_.append(message);
        return;
    }
    // When no handler was installed before, messages of other categories are dropped.
    if (active->previous_) active->previous_(type, context, message);
}

}  // namespace holdara::test
