#pragma once

#include <QLoggingCategory>

namespace holdara::ui {

// The desktop shell's log: "holdara.ui".
Q_DECLARE_LOGGING_CATEGORY(lcUi)

}  // namespace holdara::ui
