#pragma once

namespace holdara {

// Hands the heap's free pages back to the system. The C library keeps what a
// burst of work freed (decoding a large portfolio at start, a refresh) for the
// next burst; a tray program idle for hours should not hold on to it.
void releaseFreeHeap();

}  // namespace holdara
