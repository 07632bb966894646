#pragma once

#include "views/display_options.h"

namespace holdara::widgets {

// The font scale and privacy level the application stored for every surface,
// read anew: a widget follows a change at its next render.
views::DisplayOptions storedDisplayOptions();

// What a widget's rendering reads from the stored settings besides its entry.
struct StoredWidgetSettings {
    views::DisplayOptions display;
    double refreshSeconds = 0;
};

// Read anew; any thread may ask (the host reads them with the snapshot, off
// its own thread: the shared settings file also holds each snapshot's copy).
StoredWidgetSettings storedWidgetSettings();

}  // namespace holdara::widgets
