/*
 * Describes the two positions widgets, one for Fidelity and one for Public, each offered in both
 * families with a translated name and description. widgets() returns them in gallery order and
 * widget(kind) finds one by its kind string, giving nullopt when no widget has that kind. Every
 * call builds the configurations anew, so translations follow the current translator.
 */
#include "widgets/holdara_bundle.h"

#include <QCoreApplication>

#include "base/utf8_text.h"

namespace holdara::widgets {

namespace {

const QList<WidgetFamily> bothFamilies{WidgetFamily::medium, WidgetFamily::large};

}  // namespace

WidgetConfiguration FidelityPositionsWidget::configuration() {
    return {QStringLiteral("FidelityPositionsWidget"),
            QCoreApplication::translate("HoldaraBundle", "Fidelity Positions"),
            QCoreApplication::translate("HoldaraBundle", "Holdings from your Fidelity accounts."),
            BrokerKind::fidelity, bothFamilies};
}

// The description's %1 is filled with the Public brand text rather than written into the
// translated string.
WidgetConfiguration PublicPositionsWidget::configuration() {
    return {QStringLiteral("PublicPositionsWidget"),
            QCoreApplication::translate("HoldaraBundle", "Public Positions"),
            QCoreApplication::translate("HoldaraBundle", "Holdings from your %1 accounts.")
                .arg(toQString(publicBrandText)),
            BrokerKind::publicBroker, bothFamilies};
}

QList<WidgetConfiguration> HoldaraBundle::widgets() {
    return {FidelityPositionsWidget::configuration(), PublicPositionsWidget::configuration()};
}

// A linear search over a freshly built list; an unknown or empty kind returns nullopt.
std::optional<WidgetConfiguration> HoldaraBundle::widget(const QString& kind) {
    for (const WidgetConfiguration& configuration : widgets()) {
        if (configuration.kind == kind) return configuration;
    }
    return std::nullopt;
}

}  // namespace holdara::widgets
