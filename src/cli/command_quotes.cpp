/*
 * Prints a market quote line for each symbol given on the command line. quoteAll starts one quote
 * task per symbol, then awaits them in list order, so results[i] always belongs to args[i]; quotes
 * blocks on the whole batch with waitBlocking before printing anything.
 */
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/blocking_wait.h"
#include "cli/command.h"
#include "format/money_format.h"
#include "quotes/market_quotes.h"

namespace holdara::cli {

namespace {

QCoro::Task<QList<std::optional<MarketQuotes::SymbolQuote>>> quoteAll(QStringList symbols) {
    // All requests leave before the first answer is awaited.
    std::vector<QCoro::Task<std::optional<MarketQuotes::SymbolQuote>>> tasks;
    for (const QString& symbol : symbols) tasks.push_back(MarketQuotes::quote(symbol));
    QList<std::optional<MarketQuotes::SymbolQuote>> results;
    for (auto& task : tasks) results.append(co_await task);
    co_return results;
}

// One line per symbol: symbol, change, percent; or "no quote".
int quotes(const QStringList& args) {
    // At least one symbol is required; none gives the usage text and exit code 2.
    if (args.isEmpty()) return usageError();
    const auto results = waitBlocking(quoteAll(args));
    for (qsizetype i = 0; i < args.size(); ++i) {
        out() << args[i];
        // An empty optional means that symbol got no quote; the line still appears, so the output
        // has one line per argument.
        if (const auto& result = results[i]) {
            out() << ' ' << MoneyFormat::signedUsd(result->quote.change) << ' '
                  << MoneyFormat::percent(result->quote.percent) << '\n';
        } else {
            out() << ' ' << Cli::tr("no quote") << '\n';
        }
    }
    // Symbols without a quote do not change the exit code: any non-empty argument list ends with
    // 0.
    return 0;
}

const CommandRegistrar registrar({"quotes", "SYMBOL...", quotes});

}  // namespace

}  // namespace holdara::cli
