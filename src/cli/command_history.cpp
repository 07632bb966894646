#include "app/exports.h"
#include "cli/command.h"
#include "cli/export_options.h"
#include "store/history_store.h"

namespace holdara::cli {

namespace {

// The daily closes kept in the value history; none yet gives the header
// alone. A history that is there but cannot be read is a failure, never an
// empty answer.
int history(const QStringList& args) {
    const auto options = ExportOptions::parse("history", args, true);
    if (!options) return usageError();
    QList<DailyClose> closes;
    if (const auto path = HistoryStore::defaultPath()) {
        auto failure = HistoryStore::Failure::noHistory;
        const auto store = HistoryStore::open(*path, HistoryStore::Mode::readOnly, &failure);
        if (!store && failure != HistoryStore::Failure::noHistory) {
            err() << "history: " << HistoryStore::description(failure) << '\n';
            return 1;
        }
        if (store) {
            const auto read = store->dailyCloses(options->broker, options->from, options->to);
            if (!read) {
                err() << "history: " << HistoryStore::description(HistoryStore::Failure::unreadable)
                      << '\n';
                return 1;
            }
            closes = *read;
        }
    }
    return options->write(dailyClosesExport(closes, options->format));
}

const CommandRegistrar registrar(
    {"history",
     "[fidelity|public|all] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format csv|json] [--out FILE]",
     history});

}  // namespace

}  // namespace holdara::cli
