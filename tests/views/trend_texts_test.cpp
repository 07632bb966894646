/*
 * Tests the small trend line shown beside a total. trendTexts turns a list of totals and a privacy
 * mode into whether the trend shows, its tone and its spoken description. SparklineItem::points
 * maps the same kind of values to drawing points inside an item of a given size and margin.
 */
#include "views/trend_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/qt_printers.h"
#include "views/sparkline_item.h"

namespace holdara::views {
namespace {

TEST(TrendTextsTest, WhatEachTrendSays) {
    const struct {
        QList<double> totals;
        PrivacyMode privacy;
        bool shown;
        Tone tone;
        const char* description;
    } cases[] = {
        {{}, PrivacyMode::off, false, Tone::Secondary, ""},
        {{100}, PrivacyMode::off, false, Tone::Secondary, ""},
        {{100, 104.2}, PrivacyMode::off, true, Tone::Gain, "Up 4.2% over 1 day"},
        {{100, 90, 95}, PrivacyMode::off, true, Tone::Loss, "Down 5.0% over 2 days"},
        {{50, 50, 50}, PrivacyMode::off, true, Tone::Secondary, "Unchanged over 2 days"},
        {{0, 10}, PrivacyMode::off, true, Tone::Gain, "Up over 1 day"},
        {{100, NAN}, PrivacyMode::off, true, Tone::Secondary, "Unchanged over 1 day"},
        // Hiding amounts keeps the percent; hiding every figure, the line.
        {{100, 104.2}, PrivacyMode::amounts, true, Tone::Gain, "Up 4.2% over 1 day"},
        {{100, 104.2}, PrivacyMode::all, false, Tone::Secondary, ""},
    };
    // Change runs from first to last: in {100, 90, 95} the dip to 90 is ignored, and (95-100)/100
    // gives 5.0% down. That spans two days, since three closes cover two. A start of 0 gives a
    // direction with no percent, and a NaN last total reads as unchanged.
    for (const auto& c : cases) {
        const TrendTexts texts = trendTexts(c.totals, FigureText(c.privacy));
        EXPECT_EQ(texts.shown, c.shown) << c.description;
        EXPECT_EQ(texts.tone, c.tone) << c.description;
        EXPECT_EQ(texts.description, QString::fromUtf8(c.description));
    }
}

TEST(TrendTextsTest, TheLineSpansTheItemLowestAtTheBottom) {
    // For values 10 to 30 in a 24-high item with margin 2, 10 drops to y=22, 30 rises to y=2 and
    // 20 lands halfway at 12. The x values spread as 0, 50 and 100 across the width.
    const QList<QPointF> points = SparklineItem::points({10, 30, 20}, QSizeF(100, 24), 2);
    EXPECT_EQ(points, (QList<QPointF>{{0, 22}, {50, 2}, {100, 12}}));
    // A flat line sits in the middle; too few or unusable values draw nothing.
    EXPECT_EQ(SparklineItem::points({5, 5}, QSizeF(10, 20), 0),
              (QList<QPointF>{{0, 10}, {10, 10}}));
    EXPECT_TRUE(SparklineItem::points({5}, QSizeF(10, 20), 0).isEmpty());
    EXPECT_TRUE(SparklineItem::points({NAN, 5}, QSizeF(10, 20), 0).isEmpty());
    EXPECT_TRUE(SparklineItem::points({1, 2}, QSizeF(0, 20), 0).isEmpty());
}

}  // namespace
}  // namespace holdara::views
