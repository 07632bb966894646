#pragma once

#include "base/app_id.h"

namespace holdara::AppBus {

// The application's names on the session bus: the one running instance owns
// `service` and serves org.freedesktop.Application at `path`. Its actions are
// what a second launch and the desktop's search ask of it.
inline constexpr const char* service = appId;
inline constexpr const char* path = "/com/zelmor/Holdara";
inline constexpr const char* interface = "org.freedesktop.Application";
inline constexpr const char* settingsAction = "settings";
inline constexpr const char* refreshAction = "refresh";
// Opens a broker's desktop panel; its one parameter is the broker's raw value.
inline constexpr const char* showPanelAction = "show-panel";
// Shows or hides figures; its one parameter is "off", "amounts", "all" or "toggle".
inline constexpr const char* privacyAction = "privacy";

}  // namespace holdara::AppBus
