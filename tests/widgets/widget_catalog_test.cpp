/*
 * Checks the widget catalog's fixed list of configurations, the lookup of one entry by its kind
 * string, and the helpers that map each size family to pixels and to a lowercase name and back.
 * Both tests call static functions only, so they need no window or stored state.
 */
#include "widgets/widget_catalog.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::widgets {
namespace {

TEST(WidgetCatalogTest, OffersBothWidgetsInOrder) {
    const struct {
        const char* kind;
        const char* displayName;
        const char* description;
        BrokerKind broker;
    } expected[] = {
        {"FidelityPositionsWidget", "Fidelity Positions", "Holdings from your Fidelity accounts.",
         BrokerKind::fidelity},
        {"PublicPositionsWidget", "Public Positions", "Holdings from your Public.com accounts.",
         BrokerKind::publicBroker},
    };
    const QList<WidgetConfiguration> widgets = WidgetCatalog::widgets();
    // ASSERT rather than EXPECT: the loop indexes two entries, so a shorter list must stop the
    // test before it reads past the end.
    ASSERT_EQ(widgets.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(widgets[i].kind, QString::fromUtf8(expected[i].kind));
        EXPECT_EQ(widgets[i].displayName, QString::fromUtf8(expected[i].displayName));
        EXPECT_EQ(widgets[i].description, QString::fromUtf8(expected[i].description));
        EXPECT_EQ(widgets[i].broker, expected[i].broker);
        EXPECT_EQ(widgets[i].provider().broker, expected[i].broker);
        EXPECT_EQ(widgets[i].supportedFamilies,
                  (QList<WidgetFamily>{WidgetFamily::Medium, WidgetFamily::Large}));
        EXPECT_EQ(WidgetCatalog::widget(widgets[i].kind)->broker, expected[i].broker);
    }
    // A kind the catalog does not list gives an empty result, which tests false.
    EXPECT_FALSE(WidgetCatalog::widget(QStringLiteral("ClockWidget")));
}

TEST(WidgetCatalogTest, FamiliesHaveFixedSizesAndNames) {
    EXPECT_EQ(familySize(WidgetFamily::Medium), QSize(329, 155));
    EXPECT_EQ(familySize(WidgetFamily::Large), QSize(329, 345));
    for (WidgetFamily family : {WidgetFamily::Medium, WidgetFamily::Large}) {
        EXPECT_EQ(familyFromName(familyName(family)), family);
    }
    EXPECT_EQ(familyName(WidgetFamily::Large), QStringLiteral("large"));
    // Only medium and large exist, so "small" parses to nothing.
    EXPECT_FALSE(familyFromName(QStringLiteral("small")));
}

}  // namespace
}  // namespace holdara::widgets
