/*
 * Feeds a chart of one broker's value history to QML. It reads the points off the GUI thread with
 * a shared reader for the chosen range. Results are delivered back on the model's thread, and
 * stale ones are discarded. Each new set of points rebuilds the texts, the plotted values and the
 * crosshair readout. A chart runs at most one read at a time and queues at most one more. A global
 * counter of reads under way lets finishReads() wait for all charts.
 */
#include "views/value_chart_model.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/serial_pool.h"

namespace holdara::views {

// Ranges convert to HistoryRange by their integer value, so both enums must keep the same order.
static_assert(int(ValueChartModel::Range::All) == int(HistoryRange::all),
              "the chart's ranges name HistoryRange's values in their order");

namespace {

// The reads of every chart take turns on the history file.
QThreadPool& readThread() {
    static SerialPool pool;
    return pool;
}

ValueChartModel::Reader& installedReader() {
    // Shared by every chart. While it is empty, read() does nothing.
    static ValueChartModel::Reader reader;
    return reader;
}

// Reads started whose result has not been delivered yet.
int readsUnderWay = 0;

HistoryRange historyRange(ValueChartModel::Range range) {
    return HistoryRange(int(range));
}

}  // namespace

ValueChartModel::ValueChartModel(QObject* parent) : QObject(parent) {}

ValueChartModel::~ValueChartModel() {
    // Its result will not come: the continuation goes with this object.
    if (reading_) --readsUnderWay;
}

void ValueChartModel::setReader(Reader reader) {
    // Later reads use the new reader. A read already started keeps the copy it captured.
    installedReader() = std::move(reader);
}

// Each round delivers queued continuations, waits for the pool, then delivers again. After eight
// rounds it returns even if reads remain.
void ValueChartModel::finishReads() {
    // A delivered read may start the next one; a few rounds end them all.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
        readThread().waitForDone();
        QCoreApplication::processEvents();
        if (readsUnderWay == 0) return;
    }
}

void ValueChartModel::setPresentation(BrokerPresentation* presentation) {
    if (presentation == presentation_) return;
    // Drops only this model's connections to the old presentation.
    if (presentation_) disconnect(presentation_, nullptr, this, nullptr);
    presentation_ = presentation;
    if (presentation_) {
        connect(presentation_, &BrokerPresentation::changed, this,
                &ValueChartModel::presentationShown);
        connect(presentation_, &BrokerPresentation::trendChanged, this, &ValueChartModel::read);
    }
    Q_EMIT presentationChanged();
    // The old broker's points are cleared before the read, so they are never shown under the new
    // broker.
    points_.clear();
    remakeTexts();
    read();
}

void ValueChartModel::setRange(Range range) {
    if (range == range_) return;
    range_ = range;
    Q_EMIT rangeChanged();
    read();
}

void ValueChartModel::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Q_EMIT activeChanged();
    read();
}

bool ValueChartModel::shown() const {
    // A chart is shown only when the broker shows totals and percentages are not hidden.
    return presentation_ && presentation_->showsTotals() && !presentation_->percentsHidden();
}

void ValueChartModel::setCrosshair(int index) {
    // Any index outside the plotted values means no crosshair.
    if (index < 0 || index >= values_.size()) index = -1;
    if (index == crosshair_) return;
    crosshair_ = index;
    Q_EMIT crosshairChanged();
}

void ValueChartModel::moveCrosshair(int step) {
    if (values_.isEmpty() || step == 0) return;
    const int last = int(values_.size()) - 1;
    // With no crosshair and 10 values, step -1 starts from 10 and lands on 9, the last point; step
    // +1 starts from -1 and lands on 0. Steps past either end stay there.
    const int from = crosshair_ >= 0 ? crosshair_ : (step < 0 ? last + 1 : -1);
    setCrosshair(std::clamp(from + step, 0, last));
}

QString ValueChartModel::readoutTime() const {
    if (crosshair_ < 0) return {};
    // A valid crosshair is below the values' count. Values are copied from points_ or left empty,
    // so the index is also valid in points_.
    return pointTime(points_[crosshair_], DateText::shared());
}

QString ValueChartModel::readoutValue() const {
    if (crosshair_ < 0 || !presentation_) return {};
    return presentation_->figures().usd(points_[crosshair_].total);
}

QString ValueChartModel::readoutName() const {
    // Without a crosshair, the readout names the whole span.
    if (crosshair_ < 0) return texts_.span;
    const QString value = presentation_ && presentation_->amountsHidden()
                              ? QCoreApplication::translate("ValueChart", "value hidden")
                              : readoutValue();
    // The readout reads as the time, then the value.
    return QCoreApplication::translate("ValueChart", "%1: %2").arg(readoutTime(), value);
}

int ValueChartModel::indexAt(qreal x, qreal width) const {
    return int(pointIndexAt(x, width, values_.size()));
}

QString ValueChartModel::buttonTextOf(Range range) {
    return rangeButtonText(historyRange(range));
}

QString ValueChartModel::nameOf(Range range) {
    return views::rangeName(historyRange(range));
}

void ValueChartModel::read() {
    const Reader& reader = installedReader();
    // Reads wait until the chart is active, has a presentation and a reader is installed.
    if (!active_ || !presentation_ || !reader) return;
    // A request during a read is remembered once. The continuation starts one more read
    // afterwards.
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    ++readsUnderWay;
    // Records the snapshot this read is for, so presentationShown() can tell whether a newer one
    // arrived.
    readFor_ = presentation_->snapshot().updatedAt;
    // Copied for the worker, which must not read this object's members.
    const Range range = range_;
    const BrokerKind broker = presentation_->snapshot().broker;
    QtConcurrent::run(&readThread(), [reader, broker, range] {
        return reader(broker, historyRange(range));
    }).then(this, [this, broker, range](const QList<ValuePoint>& points) {
        reading_ = false;
        --readsUnderWay;
        // A result for a range or broker left meanwhile is not shown; the
        // read of the new one is waiting.
        if (range == range_ && presentation_ && broker == presentation_->snapshot().broker) {
            // Records which range the shown points cover, for the texts.
            pointsRange_ = range;
            show(points);
        }
        // Clears the flag before reading again, so only a request made later queues another read.
        if (std::exchange(readAgain_, false)) read();
    });
}

void ValueChartModel::presentationShown() {
    // A newer snapshot may come with a new record; otherwise only the
    // privacy level or the status changed, which the texts follow.
    if (presentation_->snapshot().updatedAt != readFor_) read();
    remakeTexts();
}

void ValueChartModel::show(const QList<ValuePoint>& points) {
    // Totals that are not finite are dropped, so the texts and values never see them.
    points_.clear();
    for (const ValuePoint& point : points) {
        if (std::isfinite(point.total)) points_.append(point);
    }
    // Indexes refer to the old points, so the crosshair is cleared.
    setCrosshair(-1);
    remakeTexts();
}

void ValueChartModel::remakeTexts() {
    const FigureText figures = presentation_ ? presentation_->figures() : FigureText();
    texts_ = valueChartTexts(points_, historyRange(pointsRange_), figures, DateText::shared());
    values_.clear();
    // Values are filled only when the texts draw a line. Otherwise they stay empty, which keeps
    // the crosshair at -1.
    if (texts_.hasLine) {
        for (const ValuePoint& point : points_) values_.append(point.total);
    }
    Q_EMIT textsChanged();
    // The readout follows the privacy level and the range's days too.
    Q_EMIT crosshairChanged();
}

}  // namespace holdara::views
