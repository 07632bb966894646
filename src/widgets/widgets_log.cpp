/*
 * Defines the widgets log category, which shows info messages and above.
 */
#include "widgets/widgets_log.h"

namespace holdara::widgets {

Q_LOGGING_CATEGORY(lcWidgets, "holdara.widgets", QtInfoMsg)

}  // namespace holdara::widgets
