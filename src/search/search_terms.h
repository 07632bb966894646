#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace holdara::search {

// What the user typed, bounded and folded to lower case. Terms come from the
// desktop's search field over the bus, so their number and length are
// limited before anything walks them.
class SearchTerms {
public:
    static constexpr qsizetype maxTerms = 8;
    static constexpr qsizetype maxTermLength = 64;
    static constexpr qsizetype maxQueryLength = maxTerms * (maxTermLength + 1);

    // None when there is nothing to look for or more than anything could match.
    static std::optional<SearchTerms> from(const QStringList& terms);
    // A query in one text (KRunner's), split at white space.
    static std::optional<SearchTerms> fromQuery(const QString& query);

    const QStringList& terms() const { return terms_; }

private:
    explicit SearchTerms(QStringList terms) : terms_(std::move(terms)) {}
    QStringList terms_;
};

// Where `term` (lower case) begins a word of `folded` (lower case): 2 when it
// is that whole word, 1 when it begins it, 0 when no word begins with it.
// Words are runs of letters and digits.
int wordStartMatch(const QString& folded, const QString& term);

}  // namespace holdara::search
