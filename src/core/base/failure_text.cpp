/*
 * Renders a caught exception as text by rethrowing it and catching it by type. The user and log
 * variants differ only in what they take from an Error and in their fallback.
 */
#include "base/failure_text.h"

#include <QCoreApplication>

#include "base/error.h"

namespace holdara {

namespace {

template <typename ErrorText>
QString textOf(std::exception_ptr failure, ErrorText errorText, const QString& unknown) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return errorText(e);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknown;
    }
}

}  // namespace

QString failureDescription(std::exception_ptr failure) {
    return textOf(
        failure, [](const Error& e) { return e.description(); },
        QCoreApplication::translate("Failure", "Unknown error."));
}

QString failureLogText(std::exception_ptr failure) {
    return textOf(
        failure, [](const Error& e) { return e.logText(); },
        QStringLiteral("an exception of unknown type"));
}

QString currentFailureLogText() {
    return failureLogText(std::current_exception());
}

}  // namespace holdara
