#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <optional>

#include "model/portfolio_snapshot.h"
#include "views/broker_texts.h"
#include "views/display_options.h"
#include "views/figure_health.h"
#include "views/summary_row_model.h"
#include "views/trend_texts.h"

namespace holdara::views {

// One broker as every surface shows it (the drop-down card, the desktop
// panel, the settings summary, the widgets and the tray's tooltip), made from
// its snapshot and the user's display options. The position rows of a panel
// come from the same snapshot through PortfolioPanelModel. Its texts are made
// when first read after a change: formatting loads the locale's number and
// date data, which an application that only sits in the tray does not need.
class BrokerPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes one per broker from its snapshot")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(bool showsTotals READ showsTotals NOTIFY changed)
    Q_PROPERTY(bool showsList READ showsList NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString dayChangeText READ dayChangeText NOTIFY changed)
    Q_PROPERTY(QString dayPercentText READ dayPercentText NOTIFY changed)
    Q_PROPERTY(QString changeLine READ changeLine NOTIFY changed)
    Q_PROPERTY(QString totalsLine READ totalsLine NOTIFY changed)
    Q_PROPERTY(holdara::views::Tones::Tone dayChangeTone READ dayChangeTone NOTIFY changed)
    Q_PROPERTY(holdara::views::Tones::Tone dayPercentTone READ dayPercentTone NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)
    Q_PROPERTY(QString positionsText READ positionsText NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString panelMessage READ panelMessage NOTIFY changed)
    Q_PROPERTY(QString tooltipLine READ tooltipLine NOTIFY changed)
    Q_PROPERTY(SummaryRowModel* summaryRows READ summaryRows CONSTANT)
    Q_PROPERTY(holdara::views::FigureHealths::Health health READ health NOTIFY changed)
    Q_PROPERTY(bool figuresDimmed READ figuresDimmed NOTIFY changed)
    Q_PROPERTY(QString healthLine READ healthLine NOTIFY changed)
    Q_PROPERTY(QString asOfText READ asOfText NOTIFY changed)
    Q_PROPERTY(bool offersSignIn READ offersSignIn NOTIFY changed)
    Q_PROPERTY(bool offersSettings READ offersSettings NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY displayChanged)
    // Masked figures: views name them "hidden" to screen readers.
    Q_PROPERTY(bool amountsHidden READ amountsHidden NOTIFY changed)
    Q_PROPERTY(bool percentsHidden READ percentsHidden NOTIFY changed)
    // Daily closing totals of the last month and today's latest, oldest first.
    Q_PROPERTY(QList<qreal> trend READ trend NOTIFY trendChanged)
    Q_PROPERTY(bool showsTrend READ showsTrend NOTIFY trendChanged)
    Q_PROPERTY(holdara::views::Tones::Tone trendTone READ trendTone NOTIFY trendChanged)
    Q_PROPERTY(QString trendDescription READ trendDescription NOTIFY trendChanged)

public:
    enum class State { Ok, NeedsSignIn, NeedsSecret, Error, Empty };
    Q_ENUM(State)
    using Health = FigureHealths::Health;

    // Shows the broker's set-up placeholder until the first show().
    explicit BrokerPresentation(BrokerKind broker, QObject* parent = nullptr);

    // `health` as shown now (displayedHealth); without it, the outcome the
    // snapshot records.
    void show(const PortfolioSnapshot& snapshot, const SnapshotHealth& health);
    void show(const PortfolioSnapshot& snapshot) { show(snapshot, snapshot.outcome()); }
    void setDisplay(const DisplayOptions& display);
    void setTrend(const QList<double>& totals);

    const PortfolioSnapshot& snapshot() const { return snapshot_; }
    const SnapshotHealth& shownHealth() const { return health_; }
    const BrokerTexts& texts() const;
    const DisplayOptions& display() const { return display_; }

    const QString& title() const { return texts().title; }
    State state() const;
    bool showsTotals() const { return views::showsTotals(snapshot_); }
    bool showsList() const { return views::showsList(snapshot_); }
    const QString& totalText() const { return texts().total; }
    const QString& dayChangeText() const { return texts().dayChange; }
    const QString& dayPercentText() const { return texts().dayPercent; }
    const QString& changeLine() const { return texts().changeLine; }
    const QString& totalsLine() const { return texts().totalsLine; }
    Tone dayChangeTone() const { return texts().dayTone; }
    Tone dayPercentTone() const { return texts().dayPercentTone; }
    const QString& timeText() const { return texts().time; }
    const QString& updatedText() const { return texts().updated; }
    const QString& positionsText() const { return texts().positions; }
    const QString& message() const { return texts().message; }
    const QString& statusLine() const { return texts().statusLine; }
    const QString& panelMessage() const { return texts().panelMessage; }
    const QString& tooltipLine() const { return texts().tooltipLine; }
    SummaryRowModel* summaryRows();
    double fontScale() const { return display_.fontScale; }
    FigureText figures() const { return FigureText(display_.privacy); }
    bool amountsHidden() const { return figures().hidesAmounts(); }
    bool percentsHidden() const { return figures().hidesPercents(); }
    const QList<qreal>& trend() const { return trend_; }
    bool showsTrend() const { return trendTexts_.shown; }
    Tone trendTone() const { return trendTexts_.tone; }
    const QString& trendDescription() const { return trendTexts_.description; }
    Health health() const { return Health(int(texts().health)); }
    bool figuresDimmed() const { return texts().figuresDimmed; }
    const QString& healthLine() const { return texts().healthLine; }
    const QString& asOfText() const { return texts().asOf; }
    bool offersSignIn() const { return texts().offersSignIn; }
    bool offersSettings() const { return texts().offersSettings; }

Q_SIGNALS:
    // The snapshot or the privacy level, and so every text, changed.
    void changed();
    void displayChanged();
    void trendChanged();

private:
    void remakeTexts();

    PortfolioSnapshot snapshot_;
    SnapshotHealth health_;
    // Made from the snapshot when first read; none while it is to be made again.
    mutable std::optional<BrokerTexts> texts_;
    DisplayOptions display_;
    SummaryRowModel summaryRows_;
    QList<qreal> trend_;
    TrendTexts trendTexts_;
    bool summaryRowsHandedOut_ = false;
};

}  // namespace holdara::views
