#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace holdara::widgets {

// The sizes a widget comes in.
enum class WidgetFamily { medium, large };

// The family's size, as views/view_metrics.h gives it.
QSize familySize(WidgetFamily family);
// The most position rows a widget of the family shows: 8 large, 4 medium.
int familyRowLimit(WidgetFamily family);
// "medium" or "large": the family's name in settings and on the command line.
QString familyName(WidgetFamily family);
std::optional<WidgetFamily> familyFromName(const QString& name);
// The visible title of a family, as the widget menu and the gallery show it.
QString familyTitle(WidgetFamily family);

}  // namespace holdara::widgets
