#pragma once

namespace holdara::ui {

// Whether a tray host is there for a tray icon: a StatusNotifierWatcher on
// the session bus that has a host registered, or an XEmbed system tray on the
// X display. Asked without Qt's own check: Qt keeps its first answer about
// the D-Bus tray for the life of the process, so asking it before the panel
// has started would keep the icon out of a watcher that comes later.
bool statusNotifierHostPresent();
bool xembedTrayPresent();

inline bool trayHostPresent() {
    return statusNotifierHostPresent() || xembedTrayPresent();
}

}  // namespace holdara::ui
