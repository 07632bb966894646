/*
 * Decides whether a parsed position is a real holding, and collapses repeated sightings of one
 * holding into the positions worth keeping. The plausibility test runs the text checks first:
 * ticker shape, reserved page words and account-number shapes. The numeric checks follow: quantity
 * range, a quantity equal to the symbol's digits, and price against value. The merge turns each
 * position into a Place of small integers and finds it by open addressing in slots_. Per holding
 * it keeps only the best-scoring position of each account and the best one without an account.
 * Holdings are grouped by the Place with its account zeroed, and result() walks the groups in
 * order of first appearance.
 */
#include "fidelity/fidelity_holding_rules.h"

#include <unicode/uchar.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace holdara {

namespace {

// Upper-case words only; isRejectedSymbol compares exactly, so the caller must upper-case first,
// as isPlausibleHolding does.
constexpr std::array<std::u16string_view, 60> rejectedSymbols = {
    u"HOLDING",   u"INDIVIDU", u"INDIVIDUAL", u"BROKERAGE",  u"ACCOUNT",    u"ROTH",
    u"TOD",       u"JOINT",    u"TRUST",      u"CASH",       u"TOTAL",      u"VALUE",
    u"SYMBOL",    u"QTY",      u"HIGH",       u"LOW",        u"OPEN",       u"CLOSE",
    u"APPLY",     u"DISMISS",  u"TIMEFRAME",  u"DOWNLOAD",   u"OVERVIEW",   u"SETTINGS",
    u"POSITIONS", u"BALANCES", u"SECURITY",   u"RETIREMENT", u"ACCOUNTS",   u"MENU",
    u"RETRY",     u"SUMMARY",  u"SAVE",       u"LABEL",      u"CONSENT",    u"EDUCATION",
    u"PLANNING",  u"TRANSACT", u"OTHER",      u"CANCEL",     u"LOADING",    u"TRANSFER",
    u"PRIVACY",   u"MESSAGES", u"TRADE",      u"DOCUMENTS",  u"INVESTMENT", u"ANALYSIS",
    u"QUOTE",     u"YIELD",    u"PAGE",       u"PRINT",      u"REVIEW",     u"VIEW",
    u"ERROR",     u"EX-DATE",  u"SAVECANCEL", u"OF",         u"TO",         u"ET",
};

// The same words by length: a text is compared only with words as long as itself.
constexpr size_t longestRejected = 10;
// Sorted by length at compile time so each length's words sit together; words of equal length may
// end in any order, which a membership test does not notice.
constexpr auto rejectedByLength = [] {
    auto sorted = rejectedSymbols;
    std::sort(sorted.begin(), sorted.end(),
              [](std::u16string_view a, std::u16string_view b) { return a.size() < b.size(); });
    return sorted;
}();
// Where the words of each length start in rejectedByLength; one past the
// longest length marks the end.
constexpr auto rejectedStarts = [] {
    // Entry n is the index of the first word of length n or more, so [starts[n], starts[n+1])
    // holds exactly the words of length n. For example starts[0] and starts[1] are both 0, leaving
    // the empty text no candidates. The last entry equals the word count.
    std::array<size_t, longestRejected + 2> starts{};
    for (size_t length = 0; length < starts.size(); ++length) {
        starts[length] = size_t(std::find_if(rejectedByLength.begin(), rejectedByLength.end(),
                                             [&](auto word) { return word.size() >= length; }) -
                                rejectedByLength.begin());
    }
    return starts;
}();
// Fails to compile if a word longer than longestRejected is added, since its length would have no
// range in rejectedStarts.
static_assert(rejectedByLength.back().size() == longestRejected);

// Upper bounds for the plausibility checks: quantity and implied price are exclusive, last price
// and holding value inclusive.
constexpr double maxQuantity = 10'000'000;
constexpr double maxLastPrice = 25'000;
constexpr double maxHoldingValue = 20'000'000;
constexpr double maxImpliedPrice = 1'000'000;

bool isUpperAscii(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Decimal digits of any script, as a regular expression's \d matches them.
bool isDecimalDigit(char32_t c) {
    // ASCII takes the fast path; other code points ask ICU for general category Nd, so
    // Arabic-Indic digits count but superscripts and Roman numerals do not.
    if (c < 0x80) return c >= U'0' && c <= U'9';
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// The code point at `i`, advancing `i`; an unpaired surrogate reads as U+FFFD.
char32_t nextCodePoint(QStringView text, qsizetype& i) {
    // Precondition: i < text.size(). A high surrogate followed by a low one forms one code point
    // and advances i by two.
    const char16_t c = text[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && QChar::isLowSurrogate(text[i].unicode())) {
        return QChar::surrogateToUcs4(c, text[i++].unicode());
    }
    // U+FFFD is not a decimal digit, so a broken pair reads as an ordinary non-digit to every
    // caller.
    return QChar::isSurrogate(c) ? U'\uFFFD' : char32_t(c);
}

// Whether every code point of `text` is a decimal digit, and there are at least `minimum`.
bool allDigits(QStringView text, qsizetype minimum) {
    // Counts code points, not UTF-16 units, so a digit outside the BMP counts once; the empty text
    // passes only when minimum is 0.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isDecimalDigit(nextCodePoint(text, i))) return false;
        ++count;
    }
    return count >= minimum;
}

// Within 0.001 of a whole number (rounding half away from zero).
bool nearWhole(double x) {
    // For example 12.0008 is near whole and 12.002 is not.
    return std::fabs(x - std::round(x)) <= 0.001;
}

// For example 2024.0 and 1999.9995 count, while 1899.5 fails nearWhole and 2100.5 fails the range.
bool isYearLike(double x) {
    // Exactly the numbers that round to 1900 through 2100; most prices are
    // told apart without rounding.
    if (!(x >= 1899.5 && x < 2100.5)) return false;
    return nearWhole(x);
}

double effective(const Position& p) {
    return p.effectiveValue();
}

bool hasAccount(const Position& p) {
    // An empty account number counts as none, matching placeOf, which maps empty UTF-8 account
    // text to 0.
    return p.accountId && !p.accountId->isEmpty();
}

}  // namespace

bool FidelityHoldingRules::isRejectedSymbol(QStringView text) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   size_t(text.size()));
    // Longer texts cannot match and would also index past rejectedStarts.
    if (view.size() > longestRejected) return false;
    // For example "TOD" searches only the three-letter words between rejectedStarts[3] and
    // rejectedStarts[4].
    const auto first = rejectedByLength.begin() + ptrdiff_t(rejectedStarts[view.size()]);
    const auto last = rejectedByLength.begin() + ptrdiff_t(rejectedStarts[view.size() + 1]);
    return std::find(first, last, view) != last;
}

bool FidelityHoldingRules::isAccountNumber(QStringView text) {
    // "Z" plus at least six digits, such as "Z123456", or seven or more digits alone; digits of
    // any script count.
    if (text.startsWith(u'Z') && allDigits(text.mid(1), 6)) return true;
    return allDigits(text, 7);
}

// A whole number of a million or more, such as 1234567.0004; pricesAgree uses it to refuse such a
// holding value.
bool FidelityHoldingRules::looksLikeAccountNumber(double x) {
    return x >= 1'000'000 && nearWhole(x);
}

bool FidelityHoldingRules::isTicker(QStringView text) {
    // Account numbers are ruled out first because "Z" followed by digits would otherwise pass the
    // ticker shape below.
    if (isAccountNumber(text) || isRejectedSymbol(text)) return false;
    // Lengths count UTF-16 units, two to ten: "A" fails, "BRK.B" passes.
    if (text.size() < 2 || text.size() > 10) return false;
    if (!isUpperAscii(text[0].unicode())) return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isUpperAscii(c) && !isAsciiDigit(c) && c != u'.' && c != u'/' && c != u'-') {
            return false;
        }
    }
    return true;
}

bool FidelityHoldingRules::pricesAgree(double last, double quantity, double value) {
    // The range tests are written negated, so a NaN last price or value is refused.
    if (!(last >= 0 && last <= maxLastPrice)) return false;
    if (isYearLike(last)) return false;
    if (!(value > 0 && value <= maxHoldingValue)) return false;
    // A value like 2,000,000.0 is refused even inside the range.
    if (looksLikeAccountNumber(value)) return false;
    // Without a last price or a positive quantity there is nothing to compare, so the value alone
    // decides.
    if (last == 0 || !(quantity > 0)) return true;
    const double implied = value / quantity;
    if (!(implied < maxImpliedPrice)) return false;
    // The implied price must be 0.45 to 2.2 times the last: last 100, quantity 10 and value 1500
    // give 1.5 and agree; value 3000 gives 3.0 and does not.
    const double ratio = implied / last;
    return ratio >= 0.45 && ratio <= 2.2;
}

bool FidelityHoldingRules::quantityMatchesSymbolDigits(QStringView symbol, double quantity) {
    std::string digits;
    bool readable = true;
    for (qsizetype i = 0; i < symbol.size();) {
        const char32_t c = nextCodePoint(symbol, i);
        if (!isDecimalDigit(c)) continue;
        // Digits of other scripts count, but do not read as a number.
        if (c > 0x7F) readable = false;
        digits.push_back(char(c));
    }
    // Non-digits in between are skipped, so "A12.345-6" reads as 123456; fewer than six digits, or
    // any non-ASCII digit, means no match.
    if (digits.size() < 6 || !readable) return false;
    double number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // A match within one unit, such as digits 123456 and quantity 123456.7, makes
    // isPlausibleHolding refuse the row.
    return std::fabs(number - quantity) < 1;
}

bool FidelityHoldingRules::isPlausibleHolding(const Position& position) {
    // Trims and upper-cases the symbol so padded or lower-case symbols still meet the ticker and
    // rejected-word rules.
    return isPlausibleHolding(position.symbol.trimmed().toUpper(), position.quantity,
                              position.lastPrice, effective(position));
}

bool FidelityHoldingRules::isPlausibleHolding(QStringView symbol, double quantity, double lastPrice,
                                              double value) {
    if (!isTicker(symbol)) return false;
    // Zero, negative and NaN quantities fail here.
    if (!(quantity > 0 && quantity < maxQuantity)) return false;
    if (quantityMatchesSymbolDigits(symbol, quantity)) return false;
    return pricesAgree(lastPrice, quantity, value);
}

namespace {

// The quantity as duplicateKey prints it; "?" should it not print.
std::string_view printedQuantity(double quantity, std::array<char, 64>& buffer) {
    // Fixed notation with four decimals, independent of locale; a quantity too large for 64
    // characters, such as 1e70, gives "?". The view points into the caller's buffer, which must
    // outlive it.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), quantity,
                                         std::chars_format::fixed, 4);
    return ec == std::errc() ? std::string_view(buffer.data(), size_t(end - buffer.data()))
                             : std::string_view("?");
}

}  // namespace

QString FidelityHoldingRules::duplicateKey(const Position& position) {
    std::array<char, 64> buffer;
    // Symbol "AAPL" with quantity 10.5 gives "AAPL|10.5000"; the symbol is used as stored, not
    // trimmed or upper-cased.
    return position.symbol + u'|' + QLatin1StringView(printedQuantity(position.quantity, buffer));
}

std::optional<int64_t> FidelityHoldingRules::tenThousandths(double quantity) {
    // signbit also refuses -0.0, and the negated comparison refuses NaN and infinity.
    if (std::signbit(quantity) || !(quantity < maxQuantity)) return std::nullopt;
    // The printed digits round the exact binary value, ties to even. The
    // product's rounding error, exact through fma, settles the few products
    // that land on a tie.
    // Whole quantities, the most common, print as their digits and zeros.
    if (quantity == double(int64_t(quantity))) return int64_t(quantity) * 10'000;
    const double product = quantity * 10'000;
    // fma computes quantity * 10000 - product with one rounding, which is the exact error of
    // product.
    const double error = std::fma(quantity, 10'000, -product);
    // Under the default rounding mode nearbyint sends ties to even, which matches the printed
    // digits only on an exact tie.
    const double nearest = std::nearbyint(product);
    double result = nearest;
    // When product sits exactly half-way but the exact value lies above it, round up: product 2.5
    // with error > 0 gives 3, not nearbyint's 2.
    if (product - nearest == 0.5 && error > 0) result = nearest + 1;
    // The mirror case: product 3.5 with error < 0 gives 3, not 4.
    if (product - nearest == -0.5 && error < 0) result = nearest - 1;
    return int64_t(result);
}

int FidelityHoldingRules::score(const Position& p) {
    // ownName is false when the name equals the symbol, which FidelityRow::position sets for a row
    // without a description.
    return score(p.dayChangeValue != 0, hasAccount(p), p.name != p.symbol, p.lastPrice);
}

int FidelityHoldingRules::score(bool dayChange, bool account, bool ownName, double lastPrice) {
    int points = 0;
    // Each weight outweighs all later ones together: a day change (1000) beats account, name and
    // price combined (175), and an account (100) beats name and price (75).
    if (dayChange) points += 1000;
    if (account) points += 100;
    if (ownName) points += 50;
    if (lastPrice > 0 && lastPrice < 10'000) points += 25;
    return points;
}

QList<Position> FidelityHoldingRules::mergeDuplicates(const QList<Position>& positions) {
    // add tests plausibility itself, so implausible positions drop out here.
    FidelityHoldingMerge merge;
    for (const Position& p : positions) merge.add(p);
    return merge.result();
}

size_t FidelityHoldingMerge::hashOf(const Place& place) {
    // Mixes the three fields into one hash; find and groupOf_ both rely on it agreeing with
    // Place's equality.
    uint64_t h = (uint64_t(place.symbol) << 32 | place.account) * 0x9E3779B97F4A7C15u;
    h ^= uint64_t(place.quantity) * 0xC2B2AE3D27D4EB4Fu;
    return size_t(h ^ (h >> 29));
}

FidelityHoldingMerge::Place FidelityHoldingMerge::placeOf(QStringView symbol, double quantity,
                                                          std::optional<std::string_view> account) {
    Place place;
    place.symbol = symbols_.idOf(symbol);
    // An absent or empty account maps to 0, the same place as a position without one.
    place.account = account && !account->empty() ? accounts_.idOfUtf8(*account) : 0;
    // A quantity outside tenThousandths' range takes the negated number oddQuantities_ gives its
    // printed text, so two such quantities still share a place when they print alike.
    if (const std::optional<int64_t> n = FidelityHoldingRules::tenThousandths(quantity)) {
        place.quantity = *n;
    } else {
        std::array<char, 64> buffer;
        place.quantity = -int64_t(oddQuantities_.idOfUtf8(printedQuantity(quantity, buffer)));
    }
    return place;
}

FidelityHoldingMerge::Place FidelityHoldingMerge::placeOf(const Position& position) {
    Place place = placeOf(position.symbol, position.quantity, std::nullopt);
    // The account is set from the QString afterwards, through idOf rather than idOfUtf8.
    if (hasAccount(position)) place.account = accounts_.idOf(*position.accountId);
    return place;
}

void FidelityHoldingMerge::add(const Position& position, bool plausible) {
    if (!plausible && !FidelityHoldingRules::isPlausibleHolding(position)) return;
    // Every position without an account competes as one: they count only
    // for a holding never seen with one.
    offer(placeOf(position), FidelityHoldingRules::score(position), [&] { return position; });
}

uint32_t FidelityHoldingMerge::find(const Place& place) const {
    // No slots exist before the first keep; 0 means not found.
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    // Linear probing stops at the place or at the first empty slot; grow keeps at most half the
    // slots full, so an empty slot always exists and the loop ends.
    for (size_t at = hashOf(place) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.kept == 0 || slot.place == place) return slot.kept;
    }
}

void FidelityHoldingMerge::keep(const Place& place, uint32_t found, int score, Position position) {
    if (found) {
        // A copy replaces the kept one only on a higher score: the first of
        // the highest score stays.
        Kept& kept = kept_[found - 1];
        // Reached only when offer saw a strictly higher score, so the stored score never drops.
        kept.score = score;
        Group& group = groups_[kept.group];
        (kept.index == loose ? *group.loose : group.accounts[kept.index]) = std::move(position);
        return;
    }
    // All positions with one symbol and quantity share a group, whatever account they carry.
    Place holding = place;
    holding.account = 0;
    auto it = groupOf_.constFind(holding);
    if (it == groupOf_.constEnd()) {
        // Groups are numbered in order of first appearance, the order result returns them in.
        it = groupOf_.emplace(holding, groups_.size());
        groups_.emplace_back();
    }
    Group& group = groups_[*it];
    // Starts as the loose entry; an account place overwrites its index below.
    Kept kept{*it, loose, score};
    if (place.account) {
        kept.index = group.accounts.size();
        group.accounts.push_back(std::move(position));
    } else {
        group.loose = std::move(position);
    }
    kept_.push_back(kept);

    // Grows before inserting so at most half the slots are full: the first keep grows the empty
    // table to 256, and the 129th kept entry doubles it to 512.
    if (kept_.size() * 2 > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    size_t at = hashOf(place) & mask;
    while (slots_[at].kept != 0) at = (at + 1) & mask;
    // Slots store 1 + the index, so 0 stays free to mark an empty slot.
    slots_[at] = {place, uint32_t(kept_.size())};
}

void FidelityHoldingMerge::grow() {
    // Starts at 256 and doubles, so the size stays a power of two and `& mask` serves as the
    // modulo.
    std::vector<Slot> old(slots_.empty() ? 256 : slots_.size() * 2, Slot{{}, 0});
    // After the swap slots_ is the new empty table and `old` the previous one to rehash.
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.kept == 0) continue;
        size_t at = hashOf(slot.place) & mask;
        while (slots_[at].kept != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void FidelityHoldingMerge::noteAccount(uint32_t account) {
    // Account 0, for no account, is marked too, but accounts() starts at 1.
    if (account >= offeredAccounts_.size()) offeredAccounts_.resize(account + 1);
    offeredAccounts_[account] = true;
}

QSet<QString> FidelityHoldingMerge::accounts() const {
    // Numbers are also given to the accounts of rows that were then refused.
    QSet<QString> result;
    for (uint32_t id = 1; id < offeredAccounts_.size(); ++id) {
        // Only numbers that reached offer are listed, not every account placeOf numbered.
        if (offeredAccounts_[id]) result.insert(accounts_.text(id));
    }
    return result;
}

QList<Position> FidelityHoldingMerge::result() const {
    // A holding seen with accounts keeps one position per account; one seen
    // only without keeps its best.
    QList<Position> result;
    // Every group holds at least one position, so the group count is a floor for the size.
    result.reserve(qsizetype(groups_.size()));
    for (const Group& group : groups_) {
        // A loose position is dropped once its holding has any account position.
        if (group.accounts.empty()) {
            if (group.loose) result.append(*group.loose);
            continue;
        }
        for (const Position& kept : group.accounts) result.append(kept);
    }
    return result;
}

}  // namespace holdara
