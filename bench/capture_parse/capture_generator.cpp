/*
 * Builds synthetic broker capture pages for the parse benchmarks. A Writer holds one seeded
 * mt19937 and one output string. The answer functions append JSON to that string through out(),
 * then move it out with take(), which leaves the string empty for the next answer. Both generate
 * functions make answer 0 a context answer and the remaining answers positions or mixed data, then
 * writePage wraps every answer and a page text into pageJson. All answers draw from the one random
 * stream in order, so a given seed and set of arguments always yield the same output, and
 * reordering the calls changes every later random value.
 */
#include "capture_parse/capture_generator.h"

#include <cstdio>
#include <random>

namespace holdara::bench {

namespace {

// An account's index (or position index) mod 6 picks the key that holds its position list, so a
// reader meets all six names.
const char* const listKeys[] = {"positionDetails", "positions",          "holdings",
                                "holdingDetails",  "topBottomPositions", "positionList"};
// Tickers are picked by index mod 24, so holdings 0 and 24 both become "AAPL".
const char* const tickers[] = {"AAPL", "MSFT", "VTI", "BRK.B", "GOOGL", "AMZN", "NVDA", "SPY",
                               "QQQ",  "VXUS", "BND", "FXAIX", "SCHD",  "T",    "KO",   "PEP",
                               "XOM",  "JNJ",  "PG",  "V",     "MA",    "DIS",  "NFLX", "TSLA"};

class Writer {
public:
    explicit Writer(unsigned seed) : random_(seed) {}

    std::string& out() { return out_; }
    // The swap hands the built text to `into` and gives out_ the caller's old contents, which
    // clear() drops, so the next answer starts from an empty string.
    void take(std::string& into) { into.swap(out_), out_.clear(); }

    // Both bounds are inclusive.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double amount(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    // Writes a quoted dollar text with thousands commas, and negatives in parentheses; the cents
    // are truncated, not rounded. Example: -1234567.891 gives whole 1234567, digits "1,234,567"
    // and int(0.891*100) = 89, so the output is "($1,234,567.89)".
    void money(double value) {
        char buffer[64];
        const double cents = value < 0 ? -value : value;
        const long long whole = (long long)cents;
        std::string digits = std::to_string(whole);
        // Commas go in from the right so the earlier positions still hold. For 7 digits, i=4 gives
        // "1234,567", then i=1 gives "1,234,567".
        for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
        std::snprintf(buffer, sizeof buffer, ".%02d", int((cents - double(whole)) * 100));
        out_ += '"';
        out_ += value < 0 ? "(" : "";
        out_ += '$';
        out_ += digits;
        out_ += buffer;
        out_ += value < 0 ? ")" : "";
        out_ += '"';
    }
    void number(double value) {
        char buffer[64];
        // Unquoted with four decimals, so 12.5 becomes 12.5000 and integers such as order
        // quantities become 37.0000.
        std::snprintf(buffer, sizeof buffer, "%.4f", value);
        out_ += buffer;
    }
    void key(const char* name) {
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    // The value is copied without escaping, so it must hold no quote or backslash.
    void text(const std::string& value) {
        out_ += '"';
        out_ += value;
        out_ += '"';
    }

    // One position row in one of the shapes the endpoints use.
    void row(const std::string& account, int holding) {
        // Ticker, quantity and price come only from `holding`, so the same holding has the same
        // values in every answer. Only the shape and the gain, pricing flag fields use the random
        // stream. Example: holding 5 gives "AMZN", quantity 6 and price 10 + 185 + 0.25 = 195.25.
        const char* ticker = tickers[holding % std::size(tickers)];
        const double quantity = 1 + holding % 97;
        const double price = 10 + (holding * 37) % 900 + 0.25;
        // There are three field layouts. Shape 1 writes the quantity as a money string and shape 2
        // writes shares as a quoted integer.
        const int shape = between(0, 2);
        out_ += '{';
        if (shape == 0) {
            key("symbol"), text(ticker), out_ += ',';
            key("quantity"), number(quantity), out_ += ',';
            key("lastPrice"), money(price), out_ += ',';
            key("marketValDetail"), out_ += '{', key("marketVal"), number(quantity * price),
                out_ += "},";
        } else if (shape == 1) {
            key("instrument"), out_ += '{', key("Symbol"), text(ticker), out_ += ',';
            key("securityDescription"), text(std::string(ticker) + " Common Stock"), out_ += "},";
            key("Quantity"), money(quantity), out_ += ',';
            key("quote"), out_ += '{', key("LastPrice"), number(price), out_ += ',';
            key("closePrice"), number(price - 1), out_ += "},";
            key("MarketValue"), money(quantity * price), out_ += ',';
        } else {
            key("ticker"), text(ticker), out_ += ',';
            key("shares"), text(std::to_string(int(quantity))), out_ += ',';
            key("price"), number(price), out_ += ',';
            key("description"), text(std::string(ticker) + " Fund"), out_ += ',';
        }
        // Every shape's block ends with a comma, so these shared fields follow directly.
        key("todaysGainLoss"), money(amount(-50, 50)), out_ += ',';
        key("todaysGainLossPct"), number(amount(-2, 2)), out_ += ',';
        key("acctNum"), text(account), out_ += ',';
        key("costBasisDetail"), out_ += '{', key("totalCost"), money(quantity * price * 0.8),
            out_ += ',', key("avgCostPerShare"), number(price * 0.8), out_ += "},";
        key("lots"), out_ += '[';
        // Three lots, each holding a third of the quantity and dated the 15th of months 1 to 3;
        // only the first is "Short".
        for (int lot = 0; lot < 3; ++lot) {
            if (lot) out_ += ',';
            out_ += '{', key("acquiredDate"), text("2021-0" + std::to_string(lot + 1) + "-15"),
                out_ += ',', key("quantity"), number(quantity / 3), out_ += ',', key("term"),
                text(lot ? "Long" : "Short"), out_ += '}';
        }
        out_ += "],";
        // This is the last field, so no comma precedes the closing brace.
        key("hasIntradayPricing"), out_ += between(0, 1) ? "true" : "false";
        out_ += '}';
    }

    // One account object with its balances and a position list.
    void account(int index, int rows, int firstHolding) {
        // Index 3 gives "X100003". positionsAnswer passes a % 40, so account numbers repeat after
        // 40 accounts within one answer.
        const std::string accountNumber = "X" + std::to_string(100000 + index);
        out_ += '{';
        key("acctNum"), text(accountNumber), out_ += ',';
        key("preferenceDetail"), out_ += '{', key("name"), text("Account " + std::to_string(index)),
            out_ += "},";
        key("gainLossBalanceDetail"), out_ += '{', key("todaysGainLoss"), number(amount(-500, 500)),
            out_ += ',', key("todaysGainLossPct"), number(amount(-2, 2)), out_ += "},";
        key(listKeys[index % std::size(listKeys)]), out_ += '[';
        for (int r = 0; r < rows; ++r) {
            if (r) out_ += ',';
            row(accountNumber, firstHolding + r);
        }
        out_ += "]}";
    }

private:
    std::mt19937 random_;
    std::string out_;
};

// `o` is the Writer's buffer and must be empty here, which take() ensures after every answer. The
// size check runs before each asset, so the answer overshoots `bytes` by up to one asset, and has
// none if the header alone reaches `bytes`.
std::string contextAnswer(Writer& w, size_t bytes) {
    std::string& o = w.out();
    o += R"({"getContext":{"person":{"balances":{"balanceDetail":{"gainLossBalanceDetail":{)";
    o += R"("fidelityTotalMktVal":2500000.5,"todaysGainLoss":1234.5,"todaysGainLossPct":0.05}}},)";
    o += R"("assets":[)";
    for (int i = 0; o.size() < bytes; ++i) {
        if (i) o += ',';
        o += '{', w.key("acctNum"), w.text("X" + std::to_string(100000 + i)), o += ',';
        // Assets 3, 10, 17 and so on are External, and assets 4, 9, 14 and so on are 529 plans.
        w.key("acctType"), w.text(i % 7 == 3 ? "External" : "Brokerage"), o += ',';
        w.key("acctSubType"), w.text(i % 5 == 4 ? "529 College Savings" : "Individual"), o += ',';
        w.key("preferenceDetail"), o += '{', w.key("name"), w.text("Plan " + std::to_string(i)),
            o += "},";
        w.key("gainLossBalanceDetail"), o += '{', w.key("totalMarketVal"),
            w.number(w.amount(100, 20000)), o += ',', w.key("todaysGainLoss"),
            w.number(w.amount(-50, 50)), o += "}}";
    }
    // Closes assets, person, getContext and the root object.
    o += "]}}}";
    std::string result;
    w.take(result);
    return result;
}

std::string positionsAnswer(Writer& w, int answer, size_t bytes) {
    std::string& o = w.out();
    o += R"({"portfolio":{"asOf":"2025-03-07T14:05:09Z","accounts":[)";
    // Answers repeat the same holdings: the merge has duplicates to remove.
    for (int a = 0; o.size() < bytes; ++a) {
        if (a) o += ',';
        // Each account holds 20 rows starting at (answer % 3) * 7 + a. Answer 1's account 0 covers
        // holdings 7..26 and answer 4's account 0 covers the same range. Neighbouring accounts
        // share 19 holdings.
        w.account(a % 40, 20, (answer % 3) * 7 + a);
    }
    o += "]}}";
    std::string result;
    w.take(result);
    return result;
}

// Escapes only quotes, backslashes and newlines; other characters are copied unchanged.
void escapeInto(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    out += '"';
}

// The other data a positions page loads: orders, quotes, price history and
// nested settings, each list grown until the answer reaches `bytes`.
void order(Writer& w, int index) {
    std::string& o = w.out();
    const char* ticker = tickers[index % std::size(tickers)];
    // Odd indexes are Buy orders, and every fifth order (index 0, 5, 10 and so on) is Cancelled.
    o += '{', w.key("orderId"), w.text("ORD" + std::to_string(500000 + index)), o += ',';
    w.key("symbol"), w.text(ticker), o += ',';
    w.key("action"), w.text(index % 2 ? "Buy" : "Sell"), o += ',';
    w.key("status"), w.text(index % 5 ? "Filled" : "Cancelled"), o += ',';
    w.key("orderQty"), w.number(w.between(1, 500)), o += ',';
    w.key("limitPrice"), w.money(w.amount(5, 900)), o += ',';
    w.key("placedAt"), w.text("2025-02-" + std::to_string(10 + index % 18) + "T15:30:00Z"),
        o += ',';
    w.key("legs"), o += '[';
    for (int leg = 0; leg < 2; ++leg) {
        if (leg) o += ',';
        o += '{', w.key("legId"), w.number(leg), o += ',', w.key("filledQty"),
            w.number(w.between(0, 100)), o += ',', w.key("avgFillPrice"),
            w.number(w.amount(5, 900)), o += '}';
    }
    o += "],";
    w.key("fees"), o += '{', w.key("commission"), w.number(0), o += ',', w.key("regulatoryFee"),
        w.number(w.amount(0, 0.1)), o += "}}";
}

void quote(Writer& w, int index) {
    std::string& o = w.out();
    // Bid and ask sit 0.01 either side of one random last price.
    const double last = w.amount(5, 900);
    o += '{', w.key("symbol"), w.text(tickers[index % std::size(tickers)]), o += ',';
    w.key("bid"), w.number(last - 0.01), o += ',', w.key("ask"), w.number(last + 0.01), o += ',';
    w.key("last"), w.number(last), o += ',', w.key("volume"), w.number(w.between(1000, 90000000));
    o += ',', w.key("netChange"), w.number(w.amount(-5, 5)), o += ',';
    w.key("exchange"), w.text(index % 3 ? "NASDAQ" : "NYSE"), o += ',';
    w.key("updated"), w.text("2025-03-07T14:05:0" + std::to_string(index % 10) + "Z"), o += '}';
}

void history(Writer& w, int index) {
    std::string& o = w.out();
    o += '{', w.key("symbol"), w.text(tickers[index % std::size(tickers)]), o += ',';
    w.key("interval"), w.text("5m"), o += ',', w.key("points"), o += '[';
    double price = w.amount(5, 900);
    // There are 40 points, 300 seconds apart, with a price that walks by up to ±1 per step from a
    // random start.
    for (int point = 0; point < 40; ++point) {
        if (point) o += ',';
        price += w.amount(-1, 1);
        o += '[', w.number(1741300000 + point * 300), o += ',', w.number(price), o += ']';
    }
    o += "]}";
}

void settings(Writer& w, int depth) {
    std::string& o = w.out();
    o += '{', w.key("theme"), w.text(depth % 2 ? "dark" : "light"), o += ',';
    w.key("visible"), o += w.between(0, 1) ? "true" : "false", o += ',';
    w.key("width"), w.number(w.between(40, 200)), o += ',', w.key("label"), w.text("Column"),
        o += ',';
    w.key("children"), o += '[';
    // Recursion stops at depth 4, so the tree holds 1 + 3 + 9 + 27 + 81 = 121 objects and the 81
    // leaves have empty children.
    if (depth < 4) {
        for (int child = 0; child < 3; ++child) {
            if (child) o += ',';
            settings(w, depth + 1);
        }
    }
    o += "]}";
}

template <class Item>
void list(Writer& w, const char* name, size_t until, Item&& item) {
    std::string& o = w.out();
    w.key(name), o += '[';
    // `i == 0` forces at least one item even when `until` is already passed. Each item is appended
    // before the size check, so a list overshoots `until` by up to one item.
    for (int i = 0; i == 0 || o.size() < until; ++i) {
        if (i) o += ',';
        item(w, i);
    }
    o += ']';
}

// Every second answer holds all holdings, spread over six accounts; the rest
// of each answer is other data.
std::string realisticAnswer(Writer& w, int answer, size_t bytes, int holdings) {
    std::string& o = w.out();
    o += '{', w.key("settings"), settings(w, 0), o += ',';
    // Only odd answers carry holdings; even ones hold just the settings and the lists.
    if (answer % 2) {
        w.key("portfolio"), o += '{', w.key("accounts"), o += '[';
        constexpr int accounts = 6;
        for (int a = 0; a < accounts; ++a) {
            if (a) o += ',';
            const std::string number = "Z" + std::to_string(200000 + a);
            o += '{', w.key("acctNum"), w.text(number), o += ',', w.key("preferenceDetail"),
                o += '{', w.key("name"), w.text("Account " + std::to_string(a)), o += "},";
            w.key(listKeys[a % std::size(listKeys)]), o += '[';
            // Holding h goes to account h % 6, so 300 holdings give 50 per account. With fewer
            // holdings than accounts, the later accounts get empty lists, and `first` keeps a
            // comma from leading a list.
            for (int h = a, first = 1; h < holdings; h += accounts, first = 0) {
                if (!first) o += ',';
                w.row(number, h);
            }
            o += "]}";
        }
        o += "]},";
    }
    // The remaining budget is split. With start 200000 and bytes 1500000, rest is 1300000, so
    // orders fill to 590000, quotes to 915000 and history to 1500000.
    const size_t start = o.size();
    // If the holdings already exceed `bytes`, rest is 0 and each list still gets its one forced
    // item.
    const size_t rest = bytes > start ? bytes - start : 0;
    list(w, "orders", start + rest * 3 / 10, order), o += ',';
    list(w, "quotes", start + rest * 55 / 100, quote), o += ',';
    list(w, "history", bytes, history), o += '}';
    std::string result;
    w.take(result);
    return result;
}

// The captured page around the answers and the page's text.
void writePage(GeneratedCapture& capture) {
    // Whole blocks are appended until the text holds at least 100,000 characters, so it ends
    // slightly past that.
    for (int line = 0; capture.pageText.size() < 100'000; ++line) {
        capture.pageText += tickers[line % std::size(tickers)];
        capture.pageText += "\n12\n$100.00\n$1,200.00\n+$3.00\nOverview Balances\n";
    }
    std::string& page = capture.pageJson;
    page += R"({"href":"https://digital.example/ftgw/digital/portfolio/positions",)";
    page += R"("title":"Positions","hasPassword":false,"captured":[)";
    for (size_t i = 0; i < capture.answers.size(); ++i) {
        if (i) page += ',';
        // Each captured URL ends in the answer's index, and the answer's JSON is embedded as an
        // escaped JSON string.
        page += R"({"url":"https://digital.example/api/)" + std::to_string(i) + R"(","text":)";
        escapeInto(page, capture.answers[i]);
        page += '}';
    }
    page += R"(],"text":)";
    escapeInto(page, capture.pageText);
    page += '}';
}

}  // namespace

GeneratedCapture generateCapture(int answers, size_t answerBytes, unsigned seed) {
    Writer w(seed);
    GeneratedCapture capture;
    for (int i = 0; i < answers; ++i) {
        // Answer 0 is always the context answer at a twentieth of the size, 75,000 bytes for
        // 1,500,000. With `answers` of 0 or less the list is empty, but writePage still builds the
        // page.
        capture.answers.push_back(i == 0 ? contextAnswer(w, answerBytes / 20)
                                         : positionsAnswer(w, i, answerBytes));
    }
    writePage(capture);
    return capture;
}

GeneratedCapture generateRealisticCapture(int answers, size_t answerBytes, int holdings,
                                          unsigned seed) {
    Writer w(seed);
    GeneratedCapture capture;
    for (int i = 0; i < answers; ++i) {
        // The same rule applies here, with realisticAnswer for every later answer; the answer
        // index decides which ones carry holdings.
        capture.answers.push_back(i == 0 ? contextAnswer(w, answerBytes / 20)
                                         : realisticAnswer(w, i, answerBytes, holdings));
    }
    writePage(capture);
    return capture;
}

}  // namespace holdara::bench
