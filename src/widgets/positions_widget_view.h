#pragma once

#include "views/broker_presentation.h"
#include "widgets/positions_provider.h"
#include "widgets/stored_display_options.h"
#include "widgets/widget_family.h"

namespace holdara::widgets {

// A widget's content: the portfolio panel over the entry's snapshot, not
// scrollable, 8 rows in the large family and 4 otherwise, no close control,
// on a clear background (qml/PositionsWidgetView.qml draws it).
struct PositionsWidgetView {
    PositionsEntry entry;
    WidgetFamily family = WidgetFamily::Medium;

    int maxRows() const { return familyRowLimit(family); }
    // Shows the entry through `presentation` on `surface` (a WidgetSurface).
    // The shared font scale is read here, so every rendering shows the size
    // the user chose last.
    void showOn(QObject& surface, views::BrokerPresentation& presentation) const;
    // The same with the stored settings read beforehand.
    void showOn(QObject& surface, views::BrokerPresentation& presentation,
                const StoredWidgetSettings& settings) const;
};

}  // namespace holdara::widgets
