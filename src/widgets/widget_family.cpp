/*
 * Maps each widget family to its size, row limit, settings name and translated title. Every
 * mapping tests only for Large, so any other value is treated as Medium. WidgetFamilyChoice wraps
 * one family for QML and signals when the host changes it.
 */
#include "widgets/widget_family.h"

#include <QCoreApplication>

#include "views/view_metrics.h"

namespace holdara::widgets {

WidgetFamily otherFamily(WidgetFamily family) {
    return family == WidgetFamily::Large ? WidgetFamily::Medium : WidgetFamily::Large;
}

QSize familySize(WidgetFamily family) {
    return family == WidgetFamily::Large ? views::largeWidgetSize : views::mediumWidgetSize;
}

// These limits are what maxRows hands to the QML views, for both placed widgets and gallery
// previews.
int familyRowLimit(WidgetFamily family) {
    return family == WidgetFamily::Large ? 8 : 4;
}

QString familyName(WidgetFamily family) {
    return family == WidgetFamily::Large ? QStringLiteral("large") : QStringLiteral("medium");
}

// The inverse of familyName, with an exact, case-sensitive match: "large" gives Large, while
// "Large" or an empty name gives nullopt.
std::optional<WidgetFamily> familyFromName(const QString& name) {
    for (WidgetFamily family : {WidgetFamily::Medium, WidgetFamily::Large}) {
        if (name == familyName(family)) return family;
    }
    return std::nullopt;
}

QString familyTitle(WidgetFamily family) {
    return family == WidgetFamily::Large ? QCoreApplication::translate("WidgetFamily", "Large")
                                         : QCoreApplication::translate("WidgetFamily", "Medium");
}

// Emits changed only on a real change, so setting the current family notifies no QML binding.
void WidgetFamilyChoice::set(WidgetFamily family) {
    if (family == family_) return;
    family_ = family;
    Q_EMIT changed();
}

}  // namespace holdara::widgets
