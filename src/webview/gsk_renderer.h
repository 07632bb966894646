#pragma once

namespace holdara::webview {

// After GTK has its display, before the first window: where OpenGL would be a
// software renderer, GTK draws with cairo instead. The web view draws without
// the GPU either way (its hardware acceleration is off), and starting Mesa's
// software renderer held back the host window by hundreds of milliseconds.
// GSK_RENDERER, when set, decides instead.
void chooseGskRenderer();

}  // namespace holdara::webview
