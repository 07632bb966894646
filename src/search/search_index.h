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
    BrokerKind broker = BrokerKind::fidelity;
    QString label;  // the symbol, or a bond's short label
    QString name;
    double value = 0;
    double dayPercent = 0;
    QStringList accounts;  // display names, each once, in the snapshot's order
};

// What a result stands for: a broker's total or one of its holdings.
struct ResultRef {
    BrokerKind broker = BrokerKind::fidelity;
    const Holding* holding = nullptr;  // none for the broker's total
};

// The stored snapshots made searchable, built once per change of a snapshot.
// Result identifiers are "broker:<broker>" and "holding:<broker>:<symbol>".
class SearchIndex {
public:
    static constexpr qsizetype maxResults = 10;
    static constexpr qsizetype maxIdentifierLength = 512;

    // One snapshot per broker, in BrokerKind order.
    explicit SearchIndex(const std::array<PortfolioSnapshot, 2>& snapshots);

    // Identifiers of the best matches first: every term must begin a word.
    QStringList find(const SearchTerms& terms) const;
    // The same among earlier results only.
    QStringList refine(const QStringList& previous, const SearchTerms& terms) const;
    std::optional<ResultRef> resolve(const QString& identifier) const;

    static QString brokerIdentifier(BrokerKind broker);

private:
    struct Entry {
        QString identifier;
        QString folded;  // the words a term may begin, lower case
        QString symbol;  // lower case: a term equal to it ranks first
        double value = 0;
        std::optional<qsizetype> holding;  // index into holdings_
        BrokerKind broker = BrokerKind::fidelity;
    };
    struct Scored {
        int score;
        const Entry* entry;
    };

    int score(const Entry& entry, const SearchTerms& terms) const;
    static QStringList best(QList<Scored> scored);

    QList<Holding> holdings_;
    QList<Entry> entries_;
    QHash<QString, qsizetype> byIdentifier_;
};

}  // namespace holdara::search
