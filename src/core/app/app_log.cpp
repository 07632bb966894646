/*
 * Defines the holdara.app logging category, with messages below info level off by default.
 */
#include "app/app_log.h"

namespace holdara {

Q_LOGGING_CATEGORY(lcApp, "holdara.app", QtInfoMsg)

}  // namespace holdara
