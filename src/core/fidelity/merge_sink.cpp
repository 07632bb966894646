#include "fidelity/merge_sink.h"

#include <array>

namespace holdara {

namespace {

enum class Symbol { plain, notTicker, other };

// A symbol of printable ASCII without spaces needs neither trimming nor
// Unicode case rules: upper-cased into `upper` as QString::toUpper would.
// Such a symbol longer or shorter than any ticker is `notTicker`; anything
// else is left to the rules on the whole Position (`other`).
Symbol plainUpper(std::string_view symbol, std::array<char16_t, 10>& upper) {
    for (char c : symbol) {
        if (c <= ' ' || c > '~') return Symbol::other;
    }
    if (symbol.size() < 2 || symbol.size() > upper.size()) return Symbol::notTicker;
    for (size_t i = 0; i < symbol.size(); ++i) {
        const char c = symbol[i];
        upper[i] = char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return Symbol::plain;
}

// Whether UTF-8 `text` spells the plain `symbol`.
bool spells(std::string_view text, QStringView symbol) {
    if (text.size() != size_t(symbol.size())) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (char16_t(static_cast<unsigned char>(text[i])) != symbol[qsizetype(i)].unicode()) {
            return false;
        }
    }
    return true;
}

}  // namespace

void MergeSink::take(const FidelityRow& row) {
    std::array<char16_t, 10> buffer;
    const Symbol kind = plainUpper(row.symbol, buffer);
    if (kind == Symbol::notTicker) return;
    if (kind == Symbol::other) {
        Position p = row.position(&texts_);
        if (!FidelityHoldingRules::isPlausibleHolding(p)) return;
        merge_.add(p, true);
        ++taken_;
        return;
    }
    const QStringView symbol(buffer.data(), qsizetype(row.symbol.size()));
    // Where the holding is kept is far off in memory: its loading overlaps
    // the checks below.
    const FidelityHoldingMerge::Place place = merge_.placeOf(symbol, row.quantity, row.account);
    merge_.prefetch(place);
    const double value = Position::effectiveValue(row.marketValue, row.quantity, row.lastPrice);
    if (!FidelityHoldingRules::isPlausibleHolding(symbol, row.quantity, row.lastPrice, value)) {
        return;
    }
    ++taken_;
    const bool ownName = row.description && !spells(*row.description, symbol);
    const int score = FidelityHoldingRules::score(row.dayChangeValue != 0, row.account.has_value(),
                                                  ownName, row.lastPrice);
    merge_.offer(place, score, [&] { return row.position(&texts_); });
}

}  // namespace holdara
