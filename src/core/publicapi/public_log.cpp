#include "publicapi/public_log.h"

namespace holdara {

// Debug lines stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcPublic, "holdara.public", QtInfoMsg)

}  // namespace holdara
