#pragma once

#include <optional>

#include "app/move_alerts.h"
#include "format/figure_text.h"
#include "model/broker_kind.h"
#include "ui/desktop_notifications.h"

namespace holdara::ui {

// What the desktop is told when a broker's access is lost: Fidelity's
// session expired, with a sign-in, or Public's secret rejected, with the settings.
Notice accessLostNotice(BrokerKind broker);

// A broker's large moves as notices: one for its total, one for all its
// holdings that crossed at once ("NVDA up 6.4% today · $12,480.00"). Every
// figure of an alert becomes text here, and only here: with amounts hidden
// the notices name the move in percent only, with every figure hidden only
// that it passed the threshold.
struct AlertNotices {
    std::optional<Notice> total;
    std::optional<Notice> holdings;
};
AlertNotices alertNotices(BrokerKind broker, const MoveAlert& alert, const FigureText& figures);

// What "Send a test notification" shows.
Notice testNotice();

}  // namespace holdara::ui
