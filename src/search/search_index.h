#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "model/portfolio_snapshot.h"
#include "search/search_terms.h"

namespace holdara::search {

// One symbol held at one broker, its accounts summed.
struct Holding {
    QString symbol;
    QString label;  // the symbol, or a bond's short label
    QString name;
    double value = 0;
    double dayPercent = 0;
    QStringList accounts;  // display names, each once, in the snapshot's order
};

// What a result stands for: a broker's total, one of its holdings, or the
// sum of all brokers.
struct ResultRef {
    BrokerKind broker = BrokerKind::fidelity;
    const Holding* holding = nullptr;  // none for the broker's total
    bool allBrokers = false;           // the sum, for which `broker` means nothing
};

// The stored snapshots made searchable; a broker's part is built again only
// when its snapshot changed. Result identifiers are "broker:<broker>",
// "holding:<broker>:<symbol>" and, while every broker keeps figures, "broker:all"
// for their sum.
class SearchIndex {
public:
    static constexpr qsizetype maxResults = 10;
    static constexpr qsizetype maxIdentifierLength = 512;

    // One snapshot per broker, in BrokerKind order.
    explicit SearchIndex(const std::array<PortfolioSnapshot, 2>& snapshots);
    // Builds the part of the snapshot's broker again.
    void rebuild(const PortfolioSnapshot& snapshot);

    // Identifiers of the best matches first: every term must begin a word.
    QStringList find(const SearchTerms& terms) const;
    // The same among earlier results only.
    QStringList refine(const QStringList& previous, const SearchTerms& terms) const;
    std::optional<ResultRef> resolve(const QString& identifier) const;

private:
    // One broker: its total and its holdings with their words in lower case.
    struct Part {
        BrokerKind broker = BrokerKind::fidelity;
        bool keepsFigures = false;
        double total = 0;
        QString words;  // what finds the total
        QList<Holding> holdings;
        QStringList folded;   // per holding: symbol and name
        QStringList symbols;  // per holding, lower case: a term equal to it ranks first
        QHash<QString, qsizetype> bySymbol;
    };
    struct Candidate {
        int score;
        double value;
        const Part* part;   // none for the sum of all brokers
        qsizetype holding;  // -1 for a total
    };

    static Part partOf(const PortfolioSnapshot& snapshot);
    static int score(const QString& folded, const QString& symbol, const SearchTerms& terms);
    static QString identifierOf(const Candidate& candidate);
    static QStringList best(QList<Candidate> candidates);
    std::optional<Candidate> candidateOf(const QString& identifier) const;
    // The sum of all brokers, while every one keeps figures.
    std::optional<Candidate> allBrokers() const;

    std::array<Part, 2> parts_;
};

}  // namespace holdara::search
