#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

#include "ui/window_id.h"

namespace holdara::ui {

// Where a panel opens: where it was left, clamped into the screen that holds
// its centre, when there is one; otherwise on the primary screen at its corner, the top-left
// (the Fidelity panel) or the top-right (any other panel) of the available
// area, with the size it had or the default size. The size is never below
// the panel minimum nor `minimum` (what the content needs).
QRect restoredPanelGeometry(WindowId id, const std::optional<QRect>& saved,
                            const QList<QRect>& availableScreens, const QRect& primaryAvailable,
                            const QSize& minimum = {});

// Where the user has put a panel, judged from the geometry the window now has.
// The geometry Holdara last applied itself (`applied`) tells the user nothing.
// A panel held wider than its place because its content needs `contentWidth`
// keeps the narrower width the user chose, so it returns to it when the text
// gets smaller again; a width the user drags out takes over.
QRect userPlacement(const QRect& placed, const QRect& applied, const QRect& now, int contentWidth);

}  // namespace holdara::ui
