#pragma once

#include "app/app_services.h"

namespace holdara {

// Sends the widget host's reload signal on the session bus; without a bus
// nothing happens.
class DBusWidgetReloader : public WidgetReloader {
public:
    void reloadAllTimelines(PrivacyMode privacy) override;
};

}  // namespace holdara
