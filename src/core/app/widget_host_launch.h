#pragma once

#include <QString>

namespace holdara {

// How the application finds and starts the widget host, which shows the
// placed desktop widgets in a process of its own.
struct WidgetHostLaunch {
    // $HOLDARA_WIDGETS when set, else beside this program, else the installed one.
    static QString executable();
    // Starts the host, detached, when widgets are placed; true when started.
    // A host already running keeps the session's bus name and the new one quits.
    static bool startIfPlaced();
};

}  // namespace holdara
