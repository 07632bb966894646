#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "ui/date_text.h"
#include "update/app_update_status.h"

namespace holdara::ui {

// The colour a text is drawn in, named by role; the views map it to the
// palette's colours.
enum class TextTone { secondary, green, red };

// "Last updated: never", or "Last updated " and the date and time.
QString lastUpdatedText(const std::optional<QDateTime>& lastUpdate, const DateText& dates);

// Green when an update is available, red when the check failed, else secondary.
TextTone updateStatusTone(AppUpdateStatus::Kind kind);

}  // namespace holdara::ui
