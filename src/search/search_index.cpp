#include "search/search_index.h"

#include <algorithm>

#include "views/broker_texts.h"

namespace holdara::search {

namespace {

// The words that find a broker's total besides its name.
const char* const portfolioWords = "holdara portfolio holdings stocks";

QString rawText(BrokerKind broker) {
    return QString::fromLatin1(rawValue(broker));
}

}  // namespace

QString SearchIndex::brokerIdentifier(BrokerKind broker) {
    return QStringLiteral("broker:") + rawText(broker);
}

SearchIndex::SearchIndex(const std::array<PortfolioSnapshot, 2>& snapshots) {
    for (const PortfolioSnapshot& snapshot : snapshots) {
        const QString title = brokerTitle(snapshot.broker);
        entries_.append({brokerIdentifier(snapshot.broker),
                         QString::fromLatin1(portfolioWords) + u' ' + title.toLower(),
                         {},
                         snapshot.totalValue,
                         std::nullopt,
                         snapshot.broker});
        if (!views::showsList(snapshot)) continue;
        QHash<QString, qsizetype> bySymbol;
        QList<double> dayChanges;
        const qsizetype first = holdings_.size();
        for (const Position& position : snapshot.positions) {
            auto found = bySymbol.constFind(position.symbol);
            if (found == bySymbol.cend()) {
                found = bySymbol.insert(position.symbol, holdings_.size());
                holdings_.append({snapshot.broker,
                                  position.displayLabel(),
                                  position.name,
                                  0,
                                  position.rowDayPercent(),
                                  {}});
                dayChanges.append(0);
            }
            Holding& holding = holdings_[*found];
            holding.value += position.effectiveValue();
            dayChanges[*found - first] += position.dayChangeValue;
            const QString account = position.displayAccountName();
            if (!holding.accounts.contains(account)) holding.accounts.append(account);
        }
        for (auto it = bySymbol.cbegin(); it != bySymbol.cend(); ++it) {
            Holding& holding = holdings_[*it];
            const double change = dayChanges[*it - first];
            // Across accounts the day's percent is that of the summed value.
            if (holding.accounts.size() > 1 && change != 0) {
                holding.dayPercent = Position::dayPercent(change, holding.value);
            }
            const QString identifier =
                QStringLiteral("holding:") + rawText(snapshot.broker) + u':' + it.key();
            entries_.append({identifier, (it.key() + u' ' + holding.name).toLower(),
                             it.key().toLower(), holding.value, *it, snapshot.broker});
        }
    }
    byIdentifier_.reserve(entries_.size());
    for (qsizetype i = 0; i < entries_.size(); ++i) byIdentifier_.insert(entries_[i].identifier, i);
}

int SearchIndex::score(const Entry& entry, const SearchTerms& terms) const {
    int total = 0;
    for (const QString& term : terms.terms()) {
        const int match = term == entry.symbol ? 3 : wordStartMatch(entry.folded, term);
        if (match == 0) return 0;
        total += match;
    }
    return total;
}

QStringList SearchIndex::best(QList<Scored> scored) {
    const auto better = [](const Scored& a, const Scored& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.entry->value > b.entry->value;
    };
    const qsizetype count = std::min(scored.size(), maxResults);
    std::partial_sort(scored.begin(), scored.begin() + count, scored.end(), better);
    QStringList identifiers;
    identifiers.reserve(count);
    for (qsizetype i = 0; i < count; ++i) identifiers.append(scored[i].entry->identifier);
    return identifiers;
}

QStringList SearchIndex::find(const SearchTerms& terms) const {
    QList<Scored> scored;
    for (const Entry& entry : entries_) {
        if (const int s = score(entry, terms)) scored.append({s, &entry});
    }
    return best(std::move(scored));
}

QStringList SearchIndex::refine(const QStringList& previous, const SearchTerms& terms) const {
    QList<Scored> scored;
    // The desktop hands back what it was given: never more than a page of results.
    for (const QString& identifier : previous.first(std::min(previous.size(), 4 * maxResults))) {
        if (identifier.size() > maxIdentifierLength) continue;
        const auto found = byIdentifier_.constFind(identifier);
        if (found == byIdentifier_.cend()) continue;
        const Entry& entry = entries_[*found];
        if (const int s = score(entry, terms)) scored.append({s, &entry});
    }
    return best(std::move(scored));
}

std::optional<ResultRef> SearchIndex::resolve(const QString& identifier) const {
    if (identifier.size() > maxIdentifierLength) return std::nullopt;
    const auto found = byIdentifier_.constFind(identifier);
    if (found == byIdentifier_.cend()) return std::nullopt;
    const Entry& entry = entries_[*found];
    return ResultRef{entry.broker, entry.holding ? &holdings_[*entry.holding] : nullptr};
}

}  // namespace holdara::search
