/*
 * Shows one entry on a widget surface. Health is derived from the snapshot, the entry's date and
 * the refresh interval, the display options are applied, and the presentation and the family's row
 * limit are handed to the QML surface as properties.
 */
#include "widgets/positions_widget_view.h"

#include "model/displayed_health.h"
#include "widgets/stored_display_options.h"

namespace holdara::widgets {

// This overload reads the stored settings on every call, so it must run where reading them is
// acceptable.
void PositionsWidgetView::showOn(QObject& surface, views::BrokerPresentation& presentation) const {
    showOn(surface, presentation, storedWidgetSettings());
}

void PositionsWidgetView::showOn(QObject& surface, views::BrokerPresentation& presentation,
                                 const StoredWidgetSettings& settings) const {
    presentation.show(entry.snapshot,
                      displayedHealth(entry.snapshot, entry.date, false, settings.refreshSeconds));
    presentation.setDisplay(settings.display);
    // The surface receives a pointer, so `presentation` must outlive the surface's use of it.
    surface.setProperty("presentation", QVariant::fromValue(&presentation));
    surface.setProperty("maxRows", maxRows());
}

}  // namespace holdara::widgets
