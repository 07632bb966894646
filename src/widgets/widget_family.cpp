#include "widgets/widget_family.h"

#include <QCoreApplication>

#include "views/view_metrics.h"

namespace holdara::widgets {

QSize familySize(WidgetFamily family) {
    return family == WidgetFamily::large ? views::largeWidgetSize : views::mediumWidgetSize;
}

int familyRowLimit(WidgetFamily family) {
    return family == WidgetFamily::large ? 8 : 4;
}

QString familyName(WidgetFamily family) {
    return family == WidgetFamily::large ? QStringLiteral("large") : QStringLiteral("medium");
}

std::optional<WidgetFamily> familyFromName(const QString& name) {
    for (WidgetFamily family : {WidgetFamily::medium, WidgetFamily::large}) {
        if (name == familyName(family)) return family;
    }
    return std::nullopt;
}

QString familyTitle(WidgetFamily family) {
    return family == WidgetFamily::large ? QCoreApplication::translate("WidgetFamily", "Large")
                                         : QCoreApplication::translate("WidgetFamily", "Medium");
}

}  // namespace holdara::widgets
