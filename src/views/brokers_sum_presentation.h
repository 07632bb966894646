#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <optional>

#include "model/brokers_sum.h"
#include "views/broker_presentation.h"

namespace holdara::views {

// The sum of the brokers' figures as the drop-down and the tray show it,
// remade whenever a broker's presentation changes; shown only while every
// broker keeps figures. Its texts come from the brokers' one text function.
class BrokersSumPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes one from the brokers' presentations")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString dayChangeText READ dayChangeText NOTIFY changed)
    Q_PROPERTY(QString dayPercentText READ dayPercentText NOTIFY changed)
    Q_PROPERTY(holdara::views::Tones::Tone dayChangeTone READ dayChangeTone NOTIFY changed)
    Q_PROPERTY(holdara::views::Tones::Tone dayPercentTone READ dayPercentTone NOTIFY changed)
    Q_PROPERTY(bool figuresDimmed READ figuresDimmed NOTIFY changed)
    Q_PROPERTY(QString healthLine READ healthLine NOTIFY changed)
    Q_PROPERTY(QString tooltipLine READ tooltipLine NOTIFY changed)
    Q_PROPERTY(bool amountsHidden READ amountsHidden NOTIFY changed)
    Q_PROPERTY(bool percentsHidden READ percentsHidden NOTIFY changed)

public:
    BrokersSumPresentation(BrokerPresentation& fidelity, BrokerPresentation& publicBroker,
                           QObject* parent = nullptr);

    bool shown() const { return sum().has_value(); }
    static QString title() { return allBrokersTitle(); }
    QString totalText() const { return texts().total; }
    QString dayChangeText() const { return texts().dayChange; }
    QString dayPercentText() const { return texts().dayPercent; }
    Tone dayChangeTone() const { return texts().dayTone; }
    Tone dayPercentTone() const { return texts().dayPercentTone; }
    bool figuresDimmed() const { return texts().figuresDimmed; }
    QString healthLine() const { return texts().healthLine; }
    // Empty while not shown.
    QString tooltipLine() const { return shown() ? texts().tooltipLine : QString(); }
    bool amountsHidden() const { return fidelity_.amountsHidden(); }
    bool percentsHidden() const { return fidelity_.percentsHidden(); }

Q_SIGNALS:
    void changed();

private:
    void remake();
    const std::optional<PortfolioSnapshot>& sum() const;
    const BrokerTexts& texts() const;

    BrokerPresentation& fidelity_;
    BrokerPresentation& public_;
    // Both made when first read after a change, as the brokers' texts are.
    mutable std::optional<std::optional<PortfolioSnapshot>> sum_;
    mutable std::optional<BrokerTexts> texts_;
};

}  // namespace holdara::views
