/*
 * The category's threshold is info, so debug messages stay off unless logging rules enable them.
 */
#include "ui/ui_log.h"

namespace holdara::ui {

Q_LOGGING_CATEGORY(lcUi, "holdara.ui", QtInfoMsg)

}  // namespace holdara::ui
