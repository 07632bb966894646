/*
 * Checks how SearchTerms turns term lists and single queries into lowercase, non-blank terms
 * within length and count limits, giving nullopt otherwise. Also checks wordStartMatch, which
 * scores 2 when a term is a whole word of the text, 1 when it only begins a word, and 0 otherwise.
 */
#include "search/search_terms.h"

#include <gtest/gtest.h>

namespace holdara::search {
namespace {

TEST(SearchTermsTest, BoundsAndFoldsWhatTheDesktopSends) {
    // Exactly maxTermLength is accepted; one character more rejects the whole list.
    const QString longest(SearchTerms::maxTermLength, u'a');
    const struct {
        const char* name;
        QStringList terms;
        std::optional<QStringList> expected;
    } cases[] = {
        {"folded", {"AaPl", "Inc"}, QStringList{"aapl", "inc"}},
        {"blanks dropped", {" ", "", "msft "}, QStringList{"msft"}},
        {"no terms", {}, std::nullopt},
        {"only blanks", {" ", "\t"}, std::nullopt},
        {"longest term", {longest}, QStringList{longest}},
        {"too long a term", {longest + u'a'}, std::nullopt},
        {"10,000 characters", {QString(10000, u'x')}, std::nullopt},
        {"too many terms", QStringList(SearchTerms::maxTerms + 1, "a"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto terms = SearchTerms::from(c.terms);
        ASSERT_EQ(terms.has_value(), c.expected.has_value());
        if (terms) {
            EXPECT_EQ(terms->terms(), *c.expected);
        }
    }
}

TEST(SearchTermsTest, QueryIsSplitAtWhiteSpaceAndBounded) {
    // Spaces and tabs both split the query, and the words are folded to lowercase.
    EXPECT_EQ(SearchTerms::fromQuery("  Apple\tINC ")->terms(), (QStringList{"apple", "inc"}));
    EXPECT_FALSE(SearchTerms::fromQuery(""));
    EXPECT_FALSE(SearchTerms::fromQuery(QString(10000, u'x')));
    // Leading spaces count toward maxQueryLength even though they leave no term.
    EXPECT_FALSE(SearchTerms::fromQuery(QString(SearchTerms::maxQueryLength + 1, u' ') + "a"));
}

TEST(SearchTermsTest, TermsMatchOnlyWhereAWordBegins) {
    const struct {
        const char* text;
        const char* term;
        int match;
    } cases[] = {
        {"aapl apple inc.", "aapl", 2},  {"aapl apple inc.", "app", 1},
        {"aapl apple inc.", "inc", 2},   {"aapl apple inc.", "pple", 0},
        {"brk.b berkshire", "brk.b", 2}, {"brk.b berkshire", "b", 2},
        {"s&p 500 index", "500", 2},     {"s&p 500 index", "p", 2},
        {"appapp apple", "app", 1},      {"xapple apple", "apple", 2},
        {"portfolio", "portfolios", 0},  {"", "a", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wordStartMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.term)), c.match)
            << c.text << " / " << c.term;
    }
}

}  // namespace
}  // namespace holdara::search
