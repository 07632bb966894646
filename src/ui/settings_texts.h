#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "update/app_update_status.h"
#include "views/date_text.h"
#include "views/tone.h"

namespace holdara::ui {

// "Last updated: never", or "Last updated " and the date and time.
QString lastUpdatedText(const std::optional<QDateTime>& lastUpdate, const views::DateText& dates);

// Gain (green) when an update is available, loss (red) when the check
// failed, else secondary.
views::Tone updateStatusTone(AppUpdateStatus::Kind kind);

}  // namespace holdara::ui
