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

}  // namespace holdara::ui
