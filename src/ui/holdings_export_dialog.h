#pragma once

#include "app/app_state.h"

namespace holdara::ui {

// Asks where to save the current holdings (the desktop's own file dialog, the
// portal where one runs) and writes them there as CSV, or as JSON for a
// ".json" name. Returns at once; a failure is told in a message box.
void exportHoldingsWithDialog(const AppState& state);

}  // namespace holdara::ui
