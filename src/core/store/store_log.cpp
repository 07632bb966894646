#include "store/store_log.h"

namespace holdara {

// Debug lines stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcStore, "holdara.store", QtInfoMsg)

}  // namespace holdara
