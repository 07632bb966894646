#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

class QWindow;

namespace holdara::views {

// No restored window is ever larger than this, whatever the screens say: a
// stored size is outside input, and a window of tens of thousands of pixels
// exhausts the GPU and the memory before anything is drawn.
inline constexpr QSize maximumRestoredSize{7680, 4320};

// A stored window place brought back within the screens: on the available
// area that holds its centre, its size bounded by that area and the maximum
// (and at least `least`), moved until it lies wholly inside the area when it
// fits. Absent when the place is invalid or no area holds its centre: the
// caller then uses its default place. Every window that restores a place
// goes through here.
std::optional<QRect> clampRestoredGeometry(const QRect& saved, const QList<QRect>& availableAreas,
                                           const QSize& least = {});

// Room the window manager's frame takes around a window: a title bar above,
// borders at the sides and below.
inline constexpr int frameTop = 40;
inline constexpr int frameSide = 8;

// Where a window that opens at its default size goes: centred in the
// available area, made smaller (never below `least`) until it fits there
// with its frame.
QRect fittedDefaultGeometry(const QSize& wanted, const QRect& available, const QSize& least = {});
// The same, applied to a window not yet shown, on its screen.
void fitToScreen(QWindow& window);

}  // namespace holdara::views
