#include "widgets/positions_widget_view.h"

#include "model/displayed_health.h"
#include "store/refresh_settings.h"
#include "widgets/stored_display_options.h"

namespace holdara::widgets {

void PositionsWidgetView::showOn(QObject& surface, views::BrokerPresentation& presentation) const {
    presentation.show(entry.snapshot, displayedHealth(entry.snapshot, entry.date, false,
                                                      RefreshSettings::seconds()));
    presentation.setDisplay(storedDisplayOptions());
    surface.setProperty("presentation", QVariant::fromValue(&presentation));
    surface.setProperty("maxRows", maxRows());
}

}  // namespace holdara::widgets
