/*
 * Bounds and folds what the user typed, and tests one term against the word starts of a text. A
 * list is refused whole when it has too many terms or any term is too long. Blank terms are
 * dropped, and the rest are trimmed and lower-cased.
 */
#include "search/search_terms.h"

namespace holdara::search {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber();
}

}  // namespace

std::optional<SearchTerms> SearchTerms::from(const QStringList& terms) {
    if (terms.size() > maxTerms) return std::nullopt;
    QStringList folded;
    for (const QString& term : terms) {
        // A word this long is in no name: nothing can match it.
        if (term.size() > maxTermLength) return std::nullopt;
        const QString trimmed = term.trimmed().toLower();
        if (!trimmed.isEmpty()) folded.append(trimmed);
    }
    if (folded.isEmpty()) return std::nullopt;
    return SearchTerms(std::move(folded));
}

std::optional<SearchTerms> SearchTerms::fromQuery(const QString& query) {
    if (query.size() > maxQueryLength) return std::nullopt;
    return from(query.simplified().split(u' ', Qt::SkipEmptyParts));
}

// Walks every occurrence of term. For example, "app" in "apple app" first hits 0, a word start but
// not the whole word, so best becomes 1. It then hits 6, which runs to the end of the text, so the
// result is 2.
int wordStartMatch(const QString& folded, const QString& term) {
    int best = 0;
    for (qsizetype at = folded.indexOf(term); at >= 0; at = folded.indexOf(term, at + 1)) {
        // An occurrence inside a word is skipped, unless the term itself starts with a character
        // that is not a letter or digit.
        if (at > 0 && isWordCharacter(folded[at - 1]) && isWordCharacter(term[0])) continue;
        const qsizetype end = at + term.size();
        if (end == folded.size() || !isWordCharacter(folded[end])) return 2;
        best = 1;
    }
    return best;
}

}  // namespace holdara::search
