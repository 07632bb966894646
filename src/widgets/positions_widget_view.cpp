#include "widgets/positions_widget_view.h"

#include "store/refresh_settings.h"

namespace holdara::widgets {

void PositionsWidgetView::showOn(QObject& surface, views::BrokerPresentation& presentation) const {
    presentation.show(entry.snapshot);
    presentation.setDisplay({DisplaySettings::fontScale()});
    surface.setProperty("presentation", QVariant::fromValue(&presentation));
    surface.setProperty("maxRows", maxRows());
}

}  // namespace holdara::widgets
