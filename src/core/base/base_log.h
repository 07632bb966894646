#pragma once

#include <QLoggingCategory>

namespace holdara {

// The log of the pieces under every floor: "holdara.base".
Q_DECLARE_LOGGING_CATEGORY(lcBase)

}  // namespace holdara
