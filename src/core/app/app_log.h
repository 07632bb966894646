#pragma once

#include <QLoggingCategory>

namespace holdara {

// The application state's own log: "holdara.app".
Q_DECLARE_LOGGING_CATEGORY(lcApp)

}  // namespace holdara
