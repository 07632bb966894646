#include "fidelity/fidelity_holding_rules.h"

#include <unicode/uchar.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace holdara {

namespace {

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
    if (c < 0x80) return c >= U'0' && c <= U'9';
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// The code point at `i`, advancing `i`; an unpaired surrogate reads as U+FFFD.
char32_t nextCodePoint(QStringView text, qsizetype& i) {
    const char16_t c = text[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && QChar::isLowSurrogate(text[i].unicode())) {
        return QChar::surrogateToUcs4(c, text[i++].unicode());
    }
    return QChar::isSurrogate(c) ? U'\uFFFD' : char32_t(c);
}

// Whether every code point of `text` is a decimal digit, and there are at least `minimum`.
bool allDigits(QStringView text, qsizetype minimum) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isDecimalDigit(nextCodePoint(text, i))) return false;
        ++count;
    }
    return count >= minimum;
}

// Within 0.001 of a whole number (rounding half away from zero).
bool nearWhole(double x) {
    return std::fabs(x - std::round(x)) <= 0.001;
}

bool isYearLike(double x) {
    const double whole = std::round(x);
    return whole >= 1900 && whole <= 2100 && nearWhole(x);
}

double effective(const Position& p) {
    return p.effectiveValue();
}

bool hasAccount(const Position& p) {
    return p.accountId && !p.accountId->isEmpty();
}

}  // namespace

bool FidelityHoldingRules::isRejectedSymbol(QStringView text) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   size_t(text.size()));
    return std::find(rejectedSymbols.begin(), rejectedSymbols.end(), view) != rejectedSymbols.end();
}

bool FidelityHoldingRules::isAccountNumber(QStringView text) {
    if (text.startsWith(u'Z') && allDigits(text.mid(1), 6)) return true;
    return allDigits(text, 7);
}

bool FidelityHoldingRules::looksLikeAccountNumber(double x) {
    return x >= 1'000'000 && nearWhole(x);
}

bool FidelityHoldingRules::isTicker(QStringView text) {
    if (isAccountNumber(text) || isRejectedSymbol(text)) return false;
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
    if (!(last >= 0 && last <= maxLastPrice)) return false;
    if (isYearLike(last)) return false;
    if (!(value > 0 && value <= maxHoldingValue)) return false;
    if (looksLikeAccountNumber(value)) return false;
    if (last == 0 || !(quantity > 0)) return true;
    const double implied = value / quantity;
    if (!(implied < maxImpliedPrice)) return false;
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
    if (digits.size() < 6 || !readable) return false;
    double number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    return std::fabs(number - quantity) < 1;
}

bool FidelityHoldingRules::isPlausibleHolding(const Position& position) {
    const QString symbol = position.symbol.trimmed().toUpper();
    if (!isTicker(symbol)) return false;
    if (!(position.quantity > 0 && position.quantity < maxQuantity)) return false;
    if (quantityMatchesSymbolDigits(symbol, position.quantity)) return false;
    return pricesAgree(position.lastPrice, position.quantity, effective(position));
}

QString FidelityHoldingRules::duplicateKey(const Position& position) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, position.quantity,
                                         std::chars_format::fixed, 4);
    const QLatin1String quantity =
        ec == std::errc() ? QLatin1String(buffer, end - buffer) : QLatin1String("?");
    return position.symbol + u'|' + quantity;
}

int FidelityHoldingRules::score(const Position& p) {
    int points = 0;
    if (p.dayChangeValue != 0) points += 1000;
    if (hasAccount(p)) points += 100;
    if (p.name != p.symbol) points += 50;
    if (p.lastPrice > 0 && p.lastPrice < 10'000) points += 25;
    return points;
}

Position FidelityHoldingRules::pickBest(const QList<Position>& list) {
    qsizetype best = 0;
    int bestScore = score(list.first());
    for (qsizetype i = 1; i < list.size(); ++i) {
        const int s = score(list[i]);
        if (s > bestScore) {
            best = i;
            bestScore = s;
        }
    }
    return list[best];
}

QList<Position> FidelityHoldingRules::collapseGroup(const QList<Position>& group) {
    QList<Position> pool;
    for (const Position& p : group) {
        if (hasAccount(p)) pool.append(p);
    }
    if (pool.isEmpty()) pool = group;

    // Sub-groups by account, in order of first appearance.
    QList<QString> order;
    QHash<QString, QList<Position>> byAccount;
    for (const Position& p : pool) {
        const QString account = p.accountId.value_or(QString());
        auto it = byAccount.find(account);
        if (it == byAccount.end()) {
            order.append(account);
            it = byAccount.insert(account, {});
        }
        it->append(p);
    }
    const auto named =
        std::count_if(order.begin(), order.end(), [](const QString& a) { return !a.isEmpty(); });
    if (named < 2) return {pickBest(pool)};

    QList<Position> result;
    for (const QString& account : order) result.append(pickBest(byAccount.value(account)));
    return result;
}

QList<Position> FidelityHoldingRules::mergeDuplicates(const QList<Position>& positions) {
    FidelityHoldingMerge merge;
    for (const Position& p : positions) merge.add(p);
    return merge.result();
}

size_t qHash(const FidelityHoldingMerge::Key& key, size_t seed) {
    return qHash(key.symbol,
                 qHash(QByteArrayView(key.quantity.data(), qsizetype(key.length)), seed));
}

size_t qHash(const FidelityHoldingMerge::PlaceKey& key, size_t seed) {
    const size_t holding = qHash(key.holding, seed);
    return key.account ? qHash(*key.account, holding) : ~holding;
}

FidelityHoldingMerge::Key FidelityHoldingMerge::keyOf(const Position& position) {
    Key key{position.symbol, {}, 0};
    const auto [end, ec] =
        std::to_chars(key.quantity.data(), key.quantity.data() + key.quantity.size(),
                      position.quantity, std::chars_format::fixed, 4);
    if (ec == std::errc()) {
        key.length = size_t(end - key.quantity.data());
    } else {
        key.quantity[0] = '?';
        key.length = 1;
    }
    return key;
}

void FidelityHoldingMerge::add(const Position& position, bool plausible) {
    if (!plausible && !FidelityHoldingRules::isPlausibleHolding(position)) return;
    // Every position without an account competes as one: they count only
    // for a holding never seen with one.
    PlaceKey placeKey{keyOf(position),
                      hasAccount(position) ? position.accountId : std::optional<QString>()};
    const int score = FidelityHoldingRules::score(position);
    const auto found = placeOf_.find(placeKey);
    if (found != placeOf_.end()) {
        // The first of the highest score stays, as pickBest chooses.
        Place& place = *found;
        if (score <= place.score) return;
        place.score = score;
        Group& group = groups_[place.group];
        (place.index == loose ? *group.loose : group.accounts[place.index]) = position;
        return;
    }
    auto it = groupOf_.constFind(placeKey.holding);
    if (it == groupOf_.constEnd()) {
        it = groupOf_.emplace(placeKey.holding, groups_.size());
        groups_.emplace_back();
    }
    Group& group = groups_[*it];
    Place place{*it, loose, score};
    if (placeKey.account) {
        place.index = group.accounts.size();
        group.accounts.push_back(position);
    } else {
        group.loose = position;
    }
    placeOf_.emplace(std::move(placeKey), place);
}

QList<Position> FidelityHoldingMerge::result() const {
    // A holding seen with accounts keeps one position per account; one seen
    // only without keeps its best.
    QList<Position> result;
    result.reserve(qsizetype(groups_.size()));
    for (const Group& group : groups_) {
        if (group.accounts.empty()) {
            if (group.loose) result.append(*group.loose);
            continue;
        }
        for (const Position& kept : group.accounts) result.append(kept);
    }
    return result;
}

}  // namespace holdara
