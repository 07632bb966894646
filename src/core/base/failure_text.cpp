#include "base/failure_text.h"

#include "base/error.h"

namespace holdara {

QString failureLogText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.logText();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

QString currentFailureLogText() {
    return failureLogText(std::current_exception());
}

}  // namespace holdara
