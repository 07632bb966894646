// Holdings read from the page's rendered text, and the synthetic holdings of
// plan accounts (college savings, workplace) whose positions the answers lack.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "base/utf8_text.h"
#include "fidelity/fidelity_holding_rules.h"
#include "fidelity/fidelity_keys.h"
#include "fidelity/fidelity_position_walk.h"
#include "json/fidelity_json.h"
#include "json/json_value.h"

namespace holdara {

using json::Element;
using json::KeyedObject;
using json::Type;
namespace keys = fidelity_keys;

namespace {

// How many lines a lone symbol draws its figures from: the symbol's own line and up to five after
// it.
constexpr size_t windowSize = 6;

// Decodes the code point at `i` and advances `i`; negative for malformed UTF-8.
UChar32 nextCodePoint(std::string_view s, size_t& i) {
    // U8_NEXT steps past the whole sequence, or past the bad bytes when it is malformed, so
    // callers always move forward.
    int32_t at = int32_t(i);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), at, int32_t(s.size()), c);
    i = size_t(at);
    return c;
}

bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Spaces of every kind and tabs, but not line breaks.
bool isBlank(UChar32 c) {
    // The `c >= 0` test keeps malformed input, which decodes negative, away from u_charType. Tab
    // is named apart because it is a control character, not a space separator.
    return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

std::string_view trimBlanks(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size()) {
        size_t next = begin;
        if (!isBlank(nextCodePoint(s, next))) break;
        begin = next;
    }
    size_t end = s.size();
    while (end > begin) {
        int32_t at = int32_t(end);
        UChar32 c;
        // U8_PREV is bounded by `begin`, so trimming from the end never steps back into blanks
        // already cut from the front.
        U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), int32_t(begin), at, c);
        if (!isBlank(c)) break;
        end = size_t(at);
    }
    return s.substr(begin, end - begin);
}

// A word character as a regular expression's \w and \b see it.
bool isWordCharacter(UChar32 c) {
    if (c < 0) return false;
    // The zero-width non-joiner and joiner count as word characters.
    if (c == 0x200C || c == 0x200D) return true;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    switch (u_charType(c)) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

bool isTickerHead(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isTickerTail(char c) {
    return isTickerHead(c) || (c >= '0' && c <= '9') || c == '.' || c == '/' || c == '-';
}

// The length of the longest run of ticker tail characters after the head, at most 9.
size_t tickerTail(std::string_view line) {
    size_t n = 0;
    while (n < 9 && 1 + n < line.size() && isTickerTail(line[1 + n])) ++n;
    return n;
}

// "^[A-Z][A-Z0-9./-]{1,9}$"
bool isLoneSymbol(std::string_view line) {
    if (line.empty() || !isTickerHead(line[0])) return false;
    const size_t tail = tickerTail(line);
    // "AAPL" has a tail of 3 and 1 + 3 is its length, so it is a symbol; "A" alone has no tail and
    // is not.
    return tail >= 1 && 1 + tail == line.size();
}

// "^([A-Z][A-Z0-9./-]{1,9})\b": the ticker, the longest that ends on a word boundary.
std::optional<std::string_view> leadingSymbol(std::string_view line) {
    if (line.empty() || !isTickerHead(line[0])) return std::nullopt;
    // Tries the longest candidate first, then shorter ones down to 2 characters, and keeps the
    // first whose end sits on a word boundary. For "ABC- 5" the cut after "-" has non-word
    // characters on both sides, so it shrinks to "ABC", where "C" meets "-".
    for (size_t length = 1 + tickerTail(line); length >= 2; --length) {
        // Every character before `length` passed isTickerTail, so it is one ASCII byte.
        const bool wordBefore = isWordCharacter(static_cast<unsigned char>(line[length - 1]));
        size_t at = length;
        const bool wordAfter = length < line.size() && isWordCharacter(nextCodePoint(line, at));
        if (wordBefore != wordAfter) return line.substr(0, length);
    }
    return std::nullopt;
}

// The pieces of a line between runs of blanks.
std::vector<std::string_view> pieces(std::string_view line) {
    std::vector<std::string_view> result;
    size_t start = 0;
    size_t i = 0;
    while (i < line.size()) {
        const size_t at = i;
        const UChar32 c = nextCodePoint(line, i);
        if (isBlank(c)) {
            // Runs of blanks give empty pieces, and the `at > start` test drops them.
            if (at > start) result.push_back(line.substr(start, at - start));
            start = i;
        }
    }
    if (line.size() > start) result.push_back(line.substr(start));
    return result;
}

bool isPlanLabel(const QString& label) {
    // Callers pass upper-cased text, so only upper-case words are looked for.
    return label.contains(QLatin1String("529")) || label.contains(QLatin1String("COLLEGE")) ||
           label.contains(QLatin1String("WORKPLACE"));
}

}  // namespace

std::vector<std::string_view> FidelityPositionWalk::visibleLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    const auto cut = [&](size_t end) {
        const std::string_view line = trimBlanks(text.substr(start, end - start));
        // Blank lines, such as the empty one between CR and LF, are dropped.
        if (!line.empty()) lines.push_back(line);
    };
    while (i < text.size()) {
        const size_t at = i;
        if (isLineBreak(nextCodePoint(text, i))) {
            // The break itself belongs to neither line; the next line starts just after it.
            cut(at);
            start = i;
        }
    }
    cut(text.size());
    return lines;
}

QList<Position> FidelityPositionWalk::parseVisibleText(std::string_view text) {
    const std::vector<std::string_view> lines = visibleLines(text);
    QList<Position> result;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Near the end the window shrinks: with 10 lines, the line at index 7 gets a window of 3.
        const size_t count = std::min(windowSize, lines.size() - i);
        if (auto p = position(lines[i], std::span(lines).subspan(i, count))) result.append(*p);
    }
    return result;
}

std::optional<Position> FidelityPositionWalk::position(std::string_view line,
                                                       std::span<const std::string_view> window) {
    std::string_view ticker;
    std::vector<double> figures;
    // Two layouts: a symbol alone on its line, with its figures on the lines of the window, or a
    // symbol at the start of a row, with its figures in the same line.
    if (isLoneSymbol(line)) {
        ticker = line;
        for (std::string_view l : window) {
            if (auto f = JSONValue::money(l)) figures.push_back(*f);
        }
    } else if (auto leading = leadingSymbol(line)) {
        ticker = *leading;
        for (std::string_view piece : pieces(line)) {
            if (auto f = JSONValue::money(piece)) figures.push_back(*f);
        }
    } else {
        return std::nullopt;
    }
    // At least a quantity and a price are needed.
    if (figures.size() < 2) return std::nullopt;

    Position p;
    p.symbol = toQString(ticker);
    p.name = p.symbol;
    p.quantity = figures[0];
    p.lastPrice = figures[1];
    // Without a third figure the value is derived: 10 and 25.5 give 255.
    p.marketValue = figures.size() >= 3 ? figures[2] : figures[0] * figures[1];
    p.dayChangeValue = figures.size() >= 4 ? figures[3] : 0;
    if (!FidelityHoldingRules::isPlausibleHolding(p)) return std::nullopt;
    return p;
}

std::optional<Position> FidelityPositionWalk::workplaceHolding(Element asset,
                                                               const QSet<QString>& alreadyHave) {
    if (asset.type() != Type::OBJECT) return std::nullopt;
    const KeyedObject keyed(asset.get_object().value_unsafe());
    const Text number = FidelityJSON::firstString(keyed, keys::account);
    if (!number) return std::nullopt;
    const QString account = toQString(*number);
    // Accounts that already have positions are skipped, so their balance is not counted twice.
    if (alreadyHave.contains(account)) return std::nullopt;
    if (FidelityJSON::firstString(keyed, keys::acctType) == "External") return std::nullopt;

    const Text preferred = preferenceAccountName(keyed);
    // Without a preferred name, "Account" is used, so only the subtype can then mark a plan.
    const QString name = preferred ? toQString(*preferred) : QStringLiteral("Account");
    const QString sub = toQString(FidelityJSON::firstString(keyed, keys::acctSubType).value_or(""));
    // For example, "MY 529 PLAN" passes because it contains "529".
    if (!isPlanLabel((name + u' ' + sub).toUpper())) return std::nullopt;

    const KeyedObject g = FidelityJSON::nested(keyed, keys::gainLossBalanceDetail);
    const double total = JSONValue::number(g.get("totalmarketval"));
    // The negated test also rejects NaN along with balances of 1 or less.
    if (!(total > 1)) return std::nullopt;

    // One unit priced at the whole balance, so quantity times price equals market value. The
    // symbol is the same for every kind of plan.
    Position p;
    p.symbol = QStringLiteral("CT529");
    p.name = name;
    p.quantity = 1;
    p.lastPrice = total;
    p.marketValue = total;
    p.dayChangeValue = JSONValue::number(g.get("todaysgainloss"));
    p.dayChangePercent = JSONValue::number(g.get("todaysgainlosspct"));
    p.accountId = account;
    p.accountName = name;
    if (!FidelityHoldingRules::isPlausibleHolding(p)) return std::nullopt;
    return p;
}

QList<Position> FidelityPositionWalk::workplaceHoldings(const KeyedObject& person,
                                                        const QList<Position>& existing) {
    QSet<QString> have;
    for (const Position& p : existing) {
        // Positions with no account number mark nothing as held.
        if (p.accountId) have.insert(*p.accountId);
    }
    return workplaceHoldings(person, have);
}

QList<Position> FidelityPositionWalk::workplaceHoldings(const KeyedObject& person,
                                                        const QSet<QString>& have) {
    QList<Position> result;
    const json::MaybeElement assets = person.get("assets");
    // A missing or non-array "assets" yields no holdings.
    if (!assets || assets->type() != Type::ARRAY) return result;
    const json::Array list = assets->get_array().value_unsafe();
    for (Element asset : list) {
        if (auto p = workplaceHolding(asset, have)) result.append(*p);
    }
    return result;
}

QList<Position> FidelityPositionWalk::workplaceHoldings(Responses responses,
                                                        const QList<Position>& existing) {
    // Without a context person there is nothing to add.
    const auto person = FidelityJSON::getContextPerson(responses);
    if (!person) return {};
    return workplaceHoldings(*person, existing);
}

}  // namespace holdara
