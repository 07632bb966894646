#pragma once

namespace holdara::views {

// Whether windows can be translucent: always on Wayland and other platforms;
// on X only while a compositing manager owns the screen's _NET_WM_CM_Sn selection.
bool compositorRunning();

}  // namespace holdara::views
