#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "widgets/positions_provider.h"
#include "widgets/widget_family.h"

namespace holdara::widgets {

// A static widget configuration: what the gallery lists and the host places.
struct WidgetConfiguration {
    QString kind;
    QString displayName;
    QString description;
    BrokerKind broker;
    QList<WidgetFamily> supportedFamilies;

    PositionsProvider provider() const { return PositionsProvider(broker); }
};

struct FidelityPositionsWidget {
    static WidgetConfiguration configuration();
};

struct PublicPositionsWidget {
    static WidgetConfiguration configuration();
};

// The widgets Holdara offers, in the gallery's order.
struct WidgetCatalog {
    static QList<WidgetConfiguration> widgets();
    static std::optional<WidgetConfiguration> widget(const QString& kind);
};

}  // namespace holdara::widgets
