#include "net/net_log.h"

namespace holdara {

// Debug lines stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcNet, "holdara.net", QtInfoMsg)

}  // namespace holdara
