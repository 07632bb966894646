#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "model/value_series.h"
#include "views/broker_presentation.h"
#include "views/value_chart_texts.h"

namespace holdara::views {

// A broker's total value over a chosen range, as a chart shows it: the
// values to draw, the range's change, the axis values, what a screen reader
// hears, and the readout of the crosshair. The history is read off the GUI
// thread, only while the chart is active (on screen), again when the range
// changes, and after each new record (the presentation shows a newer
// snapshot or trend). Every program that charts installs the reader.
class ValueChartModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(holdara::views::BrokerPresentation* presentation READ presentation WRITE
                   setPresentation NOTIFY presentationChanged)
    Q_PROPERTY(Range range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Figures are shown (not all hidden) and the snapshot has totals.
    Q_PROPERTY(bool shown READ shown NOTIFY textsChanged)
    Q_PROPERTY(QList<qreal> values READ values NOTIFY textsChanged)
    Q_PROPERTY(bool hasLine READ hasLine NOTIFY textsChanged)
    Q_PROPERTY(holdara::views::Tones::Tone tone READ tone NOTIFY textsChanged)
    Q_PROPERTY(QString changeText READ changeText NOTIFY textsChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY textsChanged)
    Q_PROPERTY(QString highText READ highText NOTIFY textsChanged)
    Q_PROPERTY(QString lowText READ lowText NOTIFY textsChanged)
    Q_PROPERTY(QString spanText READ spanText NOTIFY textsChanged)
    Q_PROPERTY(QString description READ description NOTIFY textsChanged)
    Q_PROPERTY(QString rangeName READ rangeName NOTIFY rangeChanged)
    // The point under the pointer; -1 for none.
    Q_PROPERTY(int crosshair READ crosshair WRITE setCrosshair NOTIFY crosshairChanged)
    Q_PROPERTY(QString readoutTime READ readoutTime NOTIFY crosshairChanged)
    Q_PROPERTY(QString readoutValue READ readoutValue NOTIFY crosshairChanged)
    // The readout as a screen reader hears it: "Dec 15, 2026: $12,345.67",
    // the amount named hidden when masked; the range's days without a crosshair.
    Q_PROPERTY(QString readoutName READ readoutName NOTIFY crosshairChanged)

public:
    // The ranges, in the order of HistoryRange.
    enum class Range { Week, Month, ThreeMonths, Year, All };
    Q_ENUM(Range)

    // Reads a broker's values over a range; runs on a worker thread.
    using Reader = std::function<QList<ValuePoint>(BrokerKind, HistoryRange)>;

    explicit ValueChartModel(QObject* parent = nullptr);
    ~ValueChartModel() override;

    // What every chart of the process reads with; none reads nothing.
    static void setReader(Reader reader);
    // Waits for the reads under way, also those of charts gone meanwhile,
    // and delivers them: for a picture taken at once, before the event loop
    // runs, and before a reader goes away.
    static void finishReads();

    BrokerPresentation* presentation() const { return presentation_; }
    void setPresentation(BrokerPresentation* presentation);
    Range range() const { return range_; }
    void setRange(Range range);
    bool active() const { return active_; }
    void setActive(bool active);

    bool shown() const;
    const QList<qreal>& values() const { return values_; }
    bool hasLine() const { return texts_.hasLine; }
    Tone tone() const { return texts_.tone; }
    const QString& changeText() const { return texts_.change; }
    const QString& percentText() const { return texts_.percent; }
    const QString& highText() const { return texts_.high; }
    const QString& lowText() const { return texts_.low; }
    const QString& spanText() const { return texts_.span; }
    const QString& description() const { return texts_.description; }
    QString rangeName() const { return nameOf(range_); }

    int crosshair() const { return crosshair_; }
    void setCrosshair(int index);
    QString readoutTime() const;
    QString readoutValue() const;
    QString readoutName() const;

    // Moves the crosshair `step` points on, not past either end; without a
    // crosshair a step back starts at the last point, one forward at the first.
    Q_INVOKABLE void moveCrosshair(int step);
    // The point nearest to `x` on a chart `width` wide; -1 without points.
    Q_INVOKABLE int indexAt(qreal x, qreal width) const;
    Q_INVOKABLE static QString buttonTextOf(holdara::views::ValueChartModel::Range range);
    Q_INVOKABLE static QString nameOf(holdara::views::ValueChartModel::Range range);

Q_SIGNALS:
    void presentationChanged();
    void rangeChanged();
    void activeChanged();
    // Also when the points change: the crosshair is lifted then.
    void textsChanged();
    void crosshairChanged();

private:
    void read();
    void presentationShown();
    void show(const QList<ValuePoint>& points);
    void remakeTexts();

    QPointer<BrokerPresentation> presentation_;
    Range range_ = Range::Month;
    bool active_ = false;
    bool reading_ = false;
    bool readAgain_ = false;
    // The snapshot time the last read followed.
    QDateTime readFor_;
    QList<ValuePoint> points_;
    Range pointsRange_ = Range::Month;
    QList<qreal> values_;
    ValueChartTexts texts_;
    int crosshair_ = -1;
};

}  // namespace holdara::views
