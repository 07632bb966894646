#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace holdara::ui {

inline constexpr QSize panelDefaultSize{360, 460};
inline constexpr QSize panelMinimumSize{280, 220};

// A new panel: the default size at the top-left ("fidelity-desktop") or the
// top-right (any other panel) of the screen's available area.
QRect defaultPanelGeometry(const QString& windowID, const QRect& available);

// Where a panel opens: where it was left when its centre is still on one of
// the screens; otherwise on the primary screen, at its default corner with
// the size it had. The size is never below the minimum.
QRect restoredPanelGeometry(const QString& windowID, const std::optional<QRect>& saved,
                            const QList<QRect>& availableScreens, const QRect& primaryAvailable);

}  // namespace holdara::ui
