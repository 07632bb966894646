#pragma once

#include "app/app_services.h"

namespace holdara {

// The session-bus signal that asks the widget host to read the stored
// snapshots and settings again.
struct WidgetReload {
    static constexpr const char* path = "/com/zelmor/Holdara/Widgets";
    static constexpr const char* interface = "com.zelmor.Holdara.Widgets";
    static constexpr const char* signal = "ReloadAllTimelines";
};

// Sends the signal on the session bus; without a bus nothing happens.
class DBusWidgetReloader : public WidgetReloader {
public:
    void reloadAllTimelines() override;
};

}  // namespace holdara
