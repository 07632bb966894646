#pragma once

namespace holdara {

// The name the application goes by: its desktop entry and icon, its name on
// the session bus, its keyring service and the identifier of its bundle.
inline constexpr const char* appId = "com.zelmor.Holdara";

}  // namespace holdara
