/*
 * Describes the two positions widgets, one for Fidelity and one for Public, each offered in both
 * families with a translated name and description. widgets() returns them in gallery order, and
 * widget(kind) looks one up by its kind string. The configurations are built anew on every call.
 */
#include "widgets/widget_catalog.h"

#include <QCoreApplication>

#include "base/utf8_text.h"

namespace holdara::widgets {

namespace {

const QList<WidgetFamily> bothFamilies{WidgetFamily::Medium, WidgetFamily::Large};

}  // namespace

WidgetConfiguration FidelityPositionsWidget::configuration() {
    return {QStringLiteral("FidelityPositionsWidget"),
            QCoreApplication::translate("WidgetCatalog", "Fidelity Positions"),
            QCoreApplication::translate("WidgetCatalog", "Holdings from your Fidelity accounts."),
            BrokerKind::fidelity, bothFamilies};
}

// The %1 is filled with the Public brand text, so translators see a placeholder rather than the
// brand name.
WidgetConfiguration PublicPositionsWidget::configuration() {
    return {QStringLiteral("PublicPositionsWidget"),
            QCoreApplication::translate("WidgetCatalog", "Public Positions"),
            QCoreApplication::translate("WidgetCatalog", "Holdings from your %1 accounts.")
                .arg(toQString(publicBrandText)),
            BrokerKind::publicBroker, bothFamilies};
}

QList<WidgetConfiguration> WidgetCatalog::widgets() {
    return {FidelityPositionsWidget::configuration(), PublicPositionsWidget::configuration()};
}

// Rebuilds the list and searches it in order; an unknown kind, or a placement naming a removed
// widget, gives nullopt.
std::optional<WidgetConfiguration> WidgetCatalog::widget(const QString& kind) {
    for (const WidgetConfiguration& configuration : widgets()) {
        if (configuration.kind == kind) return configuration;
    }
    return std::nullopt;
}

}  // namespace holdara::widgets
