/*
 * Builds the name, long description and short line a desktop search result shows, for a broker's
 * total, one of its holdings, or the sum of all brokers, from the texts the views already compute.
 * Short lines come from shortLine, which keeps every part that must show and fits the rest into
 * ResultTexts::shortLength.
 */
#include "search/result_texts.h"

#include <QCoreApplication>

#include "views/broker_texts.h"

namespace holdara::search {

namespace {

QString accountsText(const QString& title, const QStringList& accounts) {
    // One account is named; any other count, including zero, gives a translated count after the
    // title, e.g. the title then ", 3 accounts".
    if (accounts.size() == 1) return title + QStringLiteral(", ") + accounts.front();
    return QCoreApplication::translate("SearchResults", "%1, %n accounts", nullptr,
                                       int(accounts.size()))
        .arg(title);
}

struct LinePart {
    QString text;
    // Why a figure is not current is never left out; the others are when
    // there is no room for them.
    bool always = false;
};

// The parts in their order: every one that must show, and of the others, in
// order, those there is room for.
QString shortLine(const QList<LinePart>& parts) {
    const QString separator = QStringLiteral(" · ");
    // Starts one separator below zero, so n required parts count only n−1 separators. E.g.
    // required parts of 6 and 10 characters give −3+3+6+3+10 = 19.
    qsizetype length = -separator.size();
    for (const LinePart& part : parts) {
        if (part.always && !part.text.isEmpty()) length += separator.size() + part.text.size();
    }
    QStringList texts;
    for (const LinePart& part : parts) {
        if (part.text.isEmpty()) continue;
        if (!part.always) {
            const qsizetype with = length + separator.size() + part.text.size();
            // An optional part that would pass the limit is skipped, but a later, shorter one can
            // still fit; required parts ignore the limit. E.g. at 19, a 12-character part gives 34
            // > 32 and is dropped.
            if (with > ResultTexts::shortLength) continue;
            length = with;
        }
        texts.append(part.text);
    }
    return texts.join(separator);
}

QString dayText(const views::BrokerTexts& texts) {
    return QCoreApplication::translate("SearchResults", "%1 (%2)")
        .arg(texts.dayChange, texts.dayPercent);
}

}  // namespace

ResultTexts resultTexts(const PortfolioSnapshot& snapshot, const Holding* holding,
                        const SnapshotHealth& health, const views::DateText& dates,
                        const QDateTime& now, const FigureText& figures) {
    const views::BrokerTexts texts = views::brokerTexts(snapshot, health, dates, now, figures);
    if (!holding) {
        // With totals hidden, the status line serves as both the description and the short line.
        if (!texts.showsTotals) return {texts.title, texts.statusLine, texts.statusLine};
        return {texts.titledTotal, texts.todayLine,
                shortLine({{dayText(texts), true}, {texts.healthLine, true}})};
    }
    const QString separator = QStringLiteral(" · ");
    QString name = holding->label;
    if (!holding->name.isEmpty() && holding->name != holding->label) {
        name += separator + holding->name;
    }
    const QString where = accountsText(texts.title, holding->accounts);
    QString description =
        views::holdingTodayText(holding->value, holding->dayPercent, figures) + separator + where;
    if (!texts.healthLine.isEmpty()) description += separator + texts.healthLine;
    const QList<LinePart> parts = {{figures.percent(holding->dayPercent), true},
                                   {figures.usd(holding->value)},
                                   {texts.healthLine, true},
                                   {where}};
    QString line = shortLine(parts);
    // Without room for the accounts, the broker at least.
    if (!line.endsWith(where)) {
        QList<LinePart> brokerOnly = parts;
        brokerOnly.last() = {texts.title};
        line = shortLine(brokerOnly);
    }
    return {name, description, line};
}

ResultTexts allBrokersResultTexts(const PortfolioSnapshot& sum, const views::DateText& dates,
                                  const QDateTime& now, const FigureText& figures) {
    const views::BrokerTexts texts = views::allBrokersTexts(sum, dates, now, figures);
    return {texts.titledTotal, texts.todayLine,
            shortLine({{dayText(texts), true}, {texts.healthLine, true}})};
}

}  // namespace holdara::search
