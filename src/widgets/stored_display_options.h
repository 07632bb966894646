#pragma once

#include "views/display_options.h"

namespace holdara::widgets {

// The font scale and privacy level the application stored for every surface,
// read anew: a widget follows a change at its next render.
views::DisplayOptions storedDisplayOptions();

}  // namespace holdara::widgets
