/*
 * Tests ValueChartModel, which reads a broker's value history for a chosen range through a
 * replaceable static reader. It turns that history into chart values, texts and a crosshair
 * readout. FakeHistory installs the reader for the test's lifetime and records each request. The
 * fixture feeds a BrokerPresentation a full snapshot and attaches the model to it. Tests then
 * change activity, range, snapshot, trend, privacy and crosshair, and check what was read and what
 * is shown; reads may still be pending, so asked() waits for them first.
 */
#include "views/value_chart_model.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include "support/qt_printers.h"
#include "support/sample_snapshots.h"

namespace holdara::views {
namespace {

using Range = ValueChartModel::Range;

// A history of daily closes for each range: a month rises from 1,000 to
// 1,100, every other range falls from 2,000 to 1,900. It notes what it was asked.
class FakeHistory {
public:
    FakeHistory() {
        // The reader is static and shared by every model. mutex_ guards asked_, which the reader
        // appends to and asked() drains.
        ValueChartModel::setReader([this](BrokerKind broker, HistoryRange range) {
            QMutexLocker lock(&mutex_);
            asked_.append({broker, range});
            // A month reads 1000, 1050, 1100, so 1000→1100 is up 100 (10%). Every other range
            // reads 2000, 1900, which is down 100 (5%).
            const QList<double> totals = range == HistoryRange::month
                                             ? QList<double>{1000, 1050, 1100}
                                             : QList<double>{2000, 1900};
            QList<ValuePoint> points;
            for (qsizetype i = 0; i < totals.size(); ++i) {
                points.append({QDate(2026, 3, 2).addDays(i), {}, totals[i]});
            }
            return points;
        });
    }
    ~FakeHistory() {
        // A read still under way calls this object.
        ValueChartModel::finishReads();
        ValueChartModel::setReader({});
    }

    // Waits for pending reads, then hands back and clears the requests, so each call sees only the
    // requests made since the last one.
    QList<std::pair<BrokerKind, HistoryRange>> asked() {
        ValueChartModel::finishReads();
        QMutexLocker lock(&mutex_);
        return std::exchange(asked_, {});
    }

private:
    QMutex mutex_;
    QList<std::pair<BrokerKind, HistoryRange>> asked_;
};

class ValueChartModelTest : public ::testing::Test {
protected:
    ValueChartModelTest() {
        presentation.show(test::fullSnapshot(BrokerKind::publicBroker));
        model.setPresentation(&presentation);
    }

    void setPrivacy(PrivacyMode privacy) {
        DisplayOptions display = presentation.display();
        display.privacy = privacy;
        presentation.setDisplay(display);
    }

    // history is declared first, so it is destroyed last: the model and the presentation go before
    // the reader is cleared.
    FakeHistory history;
    BrokerPresentation presentation{BrokerKind::publicBroker};
    ValueChartModel model;
};

TEST_F(ValueChartModelTest, OnlyAnActiveChartReadsAndItReadsItsRange) {
    EXPECT_TRUE(history.asked().isEmpty());
    EXPECT_FALSE(model.hasLine());

    // Activating the model is what starts a read, and the first range it reads is the month.
    model.setActive(true);
    EXPECT_EQ(history.asked(), (QList<std::pair<BrokerKind, HistoryRange>>{
                                   {BrokerKind::publicBroker, HistoryRange::month}}));
    EXPECT_EQ(model.values(), (QList<qreal>{1000, 1050, 1100}));
    EXPECT_EQ(model.description(), QStringLiteral("Total value over 1 month, up $100.00 (10.0%)"));
    EXPECT_EQ(model.tone(), Tone::Gain);

    model.setRange(Range::Year);
    EXPECT_EQ(history.asked(), (QList<std::pair<BrokerKind, HistoryRange>>{
                                   {BrokerKind::publicBroker, HistoryRange::year}}));
    EXPECT_EQ(model.rangeName(), QStringLiteral("1 year"));
    EXPECT_EQ(model.description(), QStringLiteral("Total value over 1 year, down $100.00 (5.0%)"));

    // While the model is inactive, a range change reads nothing.
    model.setActive(false);
    model.setRange(Range::Week);
    EXPECT_TRUE(history.asked().isEmpty());
}

// A range chosen while the last one is read is read next and shown.
TEST_F(ValueChartModelTest, TheLastRangeChosenIsTheOneShown) {
    // The year is chosen before the month's read has been waited for. Both ranges are read, and
    // the year, read last, is the one shown.
    model.setActive(true);
    model.setRange(Range::Year);
    EXPECT_EQ(history.asked(), (QList<std::pair<BrokerKind, HistoryRange>>{
                                   {BrokerKind::publicBroker, HistoryRange::month},
                                   {BrokerKind::publicBroker, HistoryRange::year}}));
    EXPECT_EQ(model.values(), (QList<qreal>{2000, 1900}));
}

TEST_F(ValueChartModelTest, ANewRecordIsReadAgainAPrivacyChangeOnlyMasks) {
    model.setActive(true);
    history.asked();

    // A newer snapshot, and the trend that follows its record.
    PortfolioSnapshot newer = presentation.snapshot();
    // Moving updatedAt one hour on makes this a newer record, which triggers one new read; a trend
    // change alone does not.
    newer.updatedAt = newer.updatedAt.addSecs(3600);
    presentation.show(newer);
    EXPECT_EQ(history.asked().size(), 1);
    presentation.setTrend({1, 2});
    EXPECT_EQ(history.asked().size(), 1);

    // A privacy change only remasks the texts already held: the percent stays, amounts are masked
    // and nothing is read again.
    setPrivacy(PrivacyMode::amounts);
    EXPECT_TRUE(history.asked().isEmpty());
    EXPECT_TRUE(model.shown());
    EXPECT_EQ(model.changeText(), FigureText::mask());
    EXPECT_EQ(model.highText(), FigureText::mask());
    EXPECT_EQ(model.percentText(), QStringLiteral("+10.00%"));

    // Hiding every figure also empties the values, so no line is left to draw.
    setPrivacy(PrivacyMode::all);
    EXPECT_FALSE(model.shown());
    EXPECT_FALSE(model.hasLine());
    EXPECT_TRUE(model.values().isEmpty());
}

TEST_F(ValueChartModelTest, TheCrosshairReadsOutItsDayAndValue) {
    model.setActive(true);
    history.asked();
    int readouts = 0;
    QObject::connect(&model, &ValueChartModel::crosshairChanged, [&] { ++readouts; });

    // For x=49 of 100 over three points, 49/100×2=0.98 rounds to index 1, the 1,050 close.
    model.setCrosshair(model.indexAt(49, 100));
    EXPECT_EQ(model.crosshair(), 1);
    EXPECT_EQ(readouts, 1);
    EXPECT_FALSE(model.readoutTime().isEmpty());
    EXPECT_EQ(model.readoutValue(), QStringLiteral("$1,050.00"));
    EXPECT_EQ(model.readoutName(), QStringLiteral("%1: $1,050.00").arg(model.readoutTime()));

    // Under masked amounts the time stays shown and only the value is hidden.
    setPrivacy(PrivacyMode::amounts);
    EXPECT_EQ(model.readoutValue(), FigureText::mask());
    EXPECT_EQ(model.readoutName(), QStringLiteral("%1: value hidden").arg(model.readoutTime()));

    // The keys walk the points, never past either end; from none, back
    // starts at the last and forward at the first.
    const struct {
        int from;
        int step;
        int to;
    } moves[] = {{1, 1, 2}, {2, 1, 2}, {1, -1, 0}, {0, -1, 0}, {-1, -1, 2}, {-1, 1, 0}};
    // Each move starts from a set crosshair, where -1 means none. Stepping back from none lands on
    // the last index, 2, and stepping forward lands on 0.
    for (const auto& move : moves) {
        model.setCrosshair(move.from);
        model.moveCrosshair(move.step);
        EXPECT_EQ(model.crosshair(), move.to) << move.from << " + " << move.step;
    }

    // Beyond the points there is none; without one the readout names the span.
    model.setCrosshair(3);
    // Index 3 is past the last index, 2, so the crosshair becomes -1 and the readout falls back to
    // the span text.
    EXPECT_EQ(model.crosshair(), -1);
    EXPECT_TRUE(model.readoutValue().isEmpty());
    EXPECT_EQ(model.readoutName(), model.spanText());
}

TEST_F(ValueChartModelTest, ASnapshotWithoutTotalsShowsNoChart) {
    PortfolioSnapshot signedOut = presentation.snapshot();
    // A status asking for a secret carries no totals, so the chart is hidden.
    signedOut.status = SnapshotStatus::needsSecret;
    presentation.show(signedOut);
    EXPECT_FALSE(model.shown());
}

}  // namespace
}  // namespace holdara::views
