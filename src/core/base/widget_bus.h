#pragma once

namespace holdara::WidgetBus {

// The widget host's names on the session bus, which the application and the
// host both use: one host per session owns `hostService` and serves
// `hostInterface` at `hostPath`; the application asks every host to read the
// stored snapshots and settings again with the signal `reloadSignal`.
inline constexpr const char* hostService = "com.zelmor.Holdara.Widgets";
inline constexpr const char* hostPath = "/com/zelmor/Holdara/WidgetHost";
inline constexpr const char* hostInterface = "com.zelmor.Holdara.WidgetHost";
inline constexpr const char* reloadPath = "/com/zelmor/Holdara/Widgets";
inline constexpr const char* reloadInterface = "com.zelmor.Holdara.Widgets";
inline constexpr const char* reloadSignal = "ReloadAllTimelines";

}  // namespace holdara::WidgetBus
