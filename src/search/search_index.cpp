/*
 * Keeps one searchable part per broker, built from its snapshot: words that find the broker's
 * total, plus holdings merged by symbol across accounts with lowercased search texts. find scores
 * every candidate against the terms, refine rescores identifiers handed back, and best keeps the
 * top maxResults by score, then value. Identifiers read "broker:all", "broker:<raw>" or
 * "holding:<raw>:<symbol>"; candidateOf parses them back, so an identifier whose symbol a rebuild
 * dropped resolves to nothing.
 */
#include "search/search_index.h"

#include <algorithm>

#include "views/broker_texts.h"

namespace holdara::search {

namespace {

// The words that find a broker's total besides its name.
const char* const portfolioWords = "holdara portfolio holdings stocks ";
// The words that find the sum of all brokers.
const QString allBrokersWords = QStringLiteral("all brokers total portfolio holdara");

const QString brokerPrefix = QStringLiteral("broker:");
const QString allBrokersIdentifier = QStringLiteral("broker:all");
const QString holdingPrefix = QStringLiteral("holding:");

QString rawText(BrokerKind broker) {
    return QString::fromLatin1(rawValue(broker));
}

// The broker is looked up by its Latin-1 bytes, the form rawText writes.
std::optional<BrokerKind> brokerOf(QStringView raw) {
    const QByteArray latin = raw.toLatin1();
    return brokerKindFromRaw(std::string_view(latin.constData(), size_t(latin.size())));
}

}  // namespace

SearchIndex::SearchIndex(const std::array<PortfolioSnapshot, 2>& snapshots) {
    for (const PortfolioSnapshot& snapshot : snapshots) rebuild(snapshot);
}

void SearchIndex::rebuild(const PortfolioSnapshot& snapshot) {
    // Replaces the broker's whole part; Holding pointers from resolve refer to the part they came
    // from and should be taken again after a rebuild.
    parts_[size_t(snapshot.broker)] = partOf(snapshot);
}

SearchIndex::Part SearchIndex::partOf(const PortfolioSnapshot& snapshot) {
    Part part;
    part.broker = snapshot.broker;
    part.keepsFigures = snapshot.keepsFigures();
    part.total = snapshot.totalValue;
    part.words = QString::fromLatin1(portfolioWords) + brokerTitle(snapshot.broker).toLower();
    // When the snapshot's list is not shown, the broker gets only its words and total, with no
    // holdings.
    if (!views::showsList(snapshot)) return part;
    QList<double> dayChanges;
    for (const Position& position : snapshot.positions) {
        // bySymbol maps a symbol to its index in holdings. The first position of a symbol creates
        // the holding with its label, name and row percent; later positions only add to it.
        auto found = part.bySymbol.constFind(position.symbol);
        if (found == part.bySymbol.cend()) {
            found = part.bySymbol.insert(position.symbol, part.holdings.size());
            part.holdings.append({position.symbol,
                                  position.displayLabel(),
                                  position.name,
                                  0,
                                  position.rowDayPercent(),
                                  {}});
            dayChanges.append(0);
        }
        Holding& holding = part.holdings[*found];
        // Values and day changes sum over every position of the symbol; each account is listed
        // once, in first-seen order.
        holding.value += position.effectiveValue();
        dayChanges[*found] += position.dayChangeValue;
        const QString account = position.displayAccountName();
        if (!holding.accounts.contains(account)) holding.accounts.append(account);
    }
    part.folded.reserve(part.holdings.size());
    part.symbols.reserve(part.holdings.size());
    for (qsizetype i = 0; i < part.holdings.size(); ++i) {
        Holding& holding = part.holdings[i];
        // Across accounts the day's percent is that of the summed value.
        if (holding.accounts.size() > 1 && dayChanges[i] != 0) {
            // E.g. day changes of 30 and −10 across two accounts give Position::dayPercent(20,
            // summed value); a single account, or a zero summed change, keeps the first row's
            // percent.
            holding.dayPercent = Position::dayPercent(dayChanges[i], holding.value);
        }
        // folded and symbols stay index-aligned with holdings: folded for word-start matches,
        // symbols for exact symbol matches.
        part.folded.append((holding.symbol + u' ' + holding.name).toLower());
        part.symbols.append(holding.symbol.toLower());
    }
    return part;
}

int SearchIndex::score(const QString& folded, const QString& symbol, const SearchTerms& terms) {
    int total = 0;
    for (const QString& term : terms.terms()) {
        // An exact symbol match scores 3, otherwise the word-start score counts. Any term that
        // matches nothing zeroes the candidate, so every term must match. With no terms the score
        // is 0 and nothing is listed.
        const int match = term == symbol ? 3 : wordStartMatch(folded, term);
        if (match == 0) return 0;
        total += match;
    }
    return total;
}

QString SearchIndex::identifierOf(const Candidate& candidate) {
    if (!candidate.part) return allBrokersIdentifier;
    if (candidate.holding < 0) return brokerPrefix + rawText(candidate.part->broker);
    return holdingPrefix + rawText(candidate.part->broker) + u':' +
           candidate.part->holdings[candidate.holding].symbol;
}

QStringList SearchIndex::best(QList<Candidate> candidates) {
    // Higher score first, then larger value; partial_sort is not stable, so fully equal candidates
    // have no fixed order.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.value > b.value;
    };
    const qsizetype count = std::min(candidates.size(), maxResults);
    // Only the first count places are sorted; the rest stay unordered and are dropped.
    std::partial_sort(candidates.begin(), candidates.begin() + count, candidates.end(), better);
    QStringList identifiers;
    identifiers.reserve(count);
    for (qsizetype i = 0; i < count; ++i) identifiers.append(identifierOf(candidates[i]));
    return identifiers;
}

std::optional<SearchIndex::Candidate> SearchIndex::allBrokers() const {
    double total = 0;
    for (const Part& part : parts_) {
        // The sum exists only while every broker keeps figures; otherwise "broker:all" drops out
        // of find, refine and resolve alike.
        if (!part.keepsFigures) return std::nullopt;
        total += part.total;
    }
    return Candidate{0, total, nullptr, -1};
}

QStringList SearchIndex::find(const SearchTerms& terms) const {
    QList<Candidate> candidates;
    if (auto sum = allBrokers()) {
        sum->score = score(allBrokersWords, {}, terms);
        if (sum->score) candidates.append(*sum);
    }
    for (const Part& part : parts_) {
        // A broker and each of its holdings are scored separately, so a broker whose words miss
        // can still list holdings.
        if (const int s = score(part.words, {}, terms))
            candidates.append({s, part.total, &part, -1});
        for (qsizetype i = 0; i < part.holdings.size(); ++i) {
            if (const int s = score(part.folded[i], part.symbols[i], terms)) {
                candidates.append({s, part.holdings[i].value, &part, i});
            }
        }
    }
    return best(std::move(candidates));
}

QStringList SearchIndex::refine(const QStringList& previous, const SearchTerms& terms) const {
    QList<Candidate> candidates;
    // The desktop hands back what it was given: never more than a page of results.
    for (const QString& identifier : previous.first(std::min(previous.size(), 4 * maxResults))) {
        // Identifiers that no longer parse or resolve are dropped; each survivor is scored against
        // the new terms alone.
        auto candidate = candidateOf(identifier);
        if (!candidate) continue;
        if (!candidate->part) {
            candidate->score = score(allBrokersWords, {}, terms);
        } else {
            const Part& part = *candidate->part;
            candidate->score = candidate->holding < 0
                                   ? score(part.words, {}, terms)
                                   : score(part.folded[candidate->holding],
                                           part.symbols[candidate->holding], terms);
        }
        if (candidate->score) candidates.append(*candidate);
    }
    return best(std::move(candidates));
}

std::optional<SearchIndex::Candidate> SearchIndex::candidateOf(const QString& identifier) const {
    if (identifier.size() > maxIdentifierLength) return std::nullopt;
    if (identifier == allBrokersIdentifier) return allBrokers();
    if (identifier.startsWith(brokerPrefix)) {
        const auto broker = brokerOf(QStringView(identifier).sliced(brokerPrefix.size()));
        if (!broker) return std::nullopt;
        const Part& part = parts_[size_t(*broker)];
        return Candidate{0, part.total, &part, -1};
    }
    if (!identifier.startsWith(holdingPrefix)) return std::nullopt;
    const QStringView rest = QStringView(identifier).sliced(holdingPrefix.size());
    // The first colon after the prefix ends the broker, so a symbol may itself contain colons.
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) return std::nullopt;
    const auto broker = brokerOf(rest.first(colon));
    if (!broker) return std::nullopt;
    const Part& part = parts_[size_t(*broker)];
    const auto found = part.bySymbol.constFind(rest.sliced(colon + 1).toString());
    if (found == part.bySymbol.cend()) return std::nullopt;
    return Candidate{0, part.holdings[*found].value, &part, *found};
}

std::optional<ResultRef> SearchIndex::resolve(const QString& identifier) const {
    const auto candidate = candidateOf(identifier);
    if (!candidate) return std::nullopt;
    // The sum resolves to BrokerKind::fidelity with no holding and true as its last field.
    if (!candidate->part) return ResultRef{BrokerKind::fidelity, nullptr, true};
    const Part& part = *candidate->part;
    return ResultRef{part.broker,
                     candidate->holding < 0 ? nullptr : &part.holdings[candidate->holding]};
}

}  // namespace holdara::search
