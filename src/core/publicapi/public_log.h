/*
 * Declares lcPublic, the logging category for the Public API's debug lines.
 */
#pragma once

#include <QLoggingCategory>

namespace holdara {

Q_DECLARE_LOGGING_CATEGORY(lcPublic)

}  // namespace holdara
