/*
 * Defines the search log category; info and above are shown by default.
 */
#include "search/search_log.h"

namespace holdara::search {

Q_LOGGING_CATEGORY(lcSearch, "holdara.search", QtInfoMsg)

}  // namespace holdara::search
