#pragma once

#include <QLoggingCategory>

namespace holdara::widgets {

// The widget host's log: "holdara.widgets".
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)

}  // namespace holdara::widgets
