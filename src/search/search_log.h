#pragma once

#include <QLoggingCategory>

namespace holdara::search {

// The search provider's log: "holdara.search".
Q_DECLARE_LOGGING_CATEGORY(lcSearch)

}  // namespace holdara::search
