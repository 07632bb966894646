#include "widgets/positions_widget_view.h"

#include "app/snapshot_variant.h"
#include "store/refresh_settings.h"

namespace holdara::widgets {

QVariantMap PositionsWidgetView::properties() const {
    return {{QStringLiteral("snapshot"), snapshotToVariant(entry.snapshot)},
            {QStringLiteral("fontScale"), DisplaySettings::fontScale()},
            {QStringLiteral("maxRows"), maxRows()}};
}

QUrl PositionsWidgetView::source() {
    return QUrl(QStringLiteral("qrc:/HoldaraWidgets/qml/PositionsWidgetView.qml"));
}

}  // namespace holdara::widgets
