#include "web/web_log.h"

namespace holdara {

// Debug lines stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcWeb, "holdara.web", QtInfoMsg)

}  // namespace holdara
