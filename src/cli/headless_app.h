#pragma once

#include <memory>

#include "app/app_state.h"

namespace holdara::cli {

// The application state for a command: the real services, the login item
// only read, and the Fidelity web session only when asked for (it needs a
// display and the helper).
std::unique_ptr<AppState> makeHeadlessState(bool fidelityWebSession);

}  // namespace holdara::cli
