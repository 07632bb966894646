#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace holdara::ui {

inline constexpr QSize panelDefaultSize{360, 460};
inline constexpr QSize panelMinimumSize{280, 220};

// Where a panel opens: where it was left when its centre is still on one of
// the screens; otherwise on the primary screen at its corner, the top-left
// ("fidelity-desktop") or the top-right (any other panel) of the available
// area, with the size it had or the default size. The size is never below
// the panel minimum nor `minimum` (what the content needs).
QRect restoredPanelGeometry(const QString& windowID, const std::optional<QRect>& saved,
                            const QList<QRect>& availableScreens, const QRect& primaryAvailable,
                            const QSize& minimum = {});

}  // namespace holdara::ui
