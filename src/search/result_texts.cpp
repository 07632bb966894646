#include "search/result_texts.h"

#include <QCoreApplication>

#include "views/broker_texts.h"

namespace holdara::search {

namespace {

QString accountsText(const QString& title, const QStringList& accounts) {
    if (accounts.size() == 1) return title + QStringLiteral(", ") + accounts.front();
    return QCoreApplication::translate("SearchResults", "%1, %n accounts", nullptr,
                                       int(accounts.size()))
        .arg(title);
}

}  // namespace

ResultTexts resultTexts(const PortfolioSnapshot& snapshot, const Holding* holding,
                        const SnapshotHealth& health, const views::DateText& dates,
                        const QDateTime& now, const FigureText& figures) {
    const views::BrokerTexts texts = views::brokerTexts(snapshot, health, dates, now, figures);
    if (!holding) {
        if (!texts.showsTotals) return {texts.title, texts.statusLine};
        return {texts.titledTotal, texts.todayLine};
    }
    const QString separator = QStringLiteral(" · ");
    QString name = holding->label;
    if (!holding->name.isEmpty() && holding->name != holding->label) {
        name += separator + holding->name;
    }
    QString description = views::holdingTodayText(holding->value, holding->dayPercent, figures) +
                          separator + accountsText(texts.title, holding->accounts);
    if (!texts.healthLine.isEmpty()) description += separator + texts.healthLine;
    return {name, description};
}

ResultTexts allBrokersResultTexts(const PortfolioSnapshot& sum, const views::DateText& dates,
                                  const QDateTime& now, const FigureText& figures) {
    const views::BrokerTexts texts = views::allBrokersTexts(sum, dates, now, figures);
    return {texts.titledTotal, texts.todayLine};
}

}  // namespace holdara::search
