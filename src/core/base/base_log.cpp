/*
 * Defines "holdara.base"; messages below info level are off by default.
 */
#include "base/base_log.h"

namespace holdara {

Q_LOGGING_CATEGORY(lcBase, "holdara.base", QtInfoMsg)

}  // namespace holdara
