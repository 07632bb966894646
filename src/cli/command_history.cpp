#include "app/exports.h"
#include "cli/command.h"
#include "cli/export_options.h"
#include "store/history_store.h"

namespace holdara::cli {

namespace {

// The daily closes kept in the value history; none yet gives the header alone.
int history(const QStringList& args) {
    const auto options = ExportOptions::parse("history", args, true);
    if (!options) return usageError();
    QList<DailyClose> closes;
    if (const auto path = HistoryStore::defaultPath()) {
        if (const auto store = HistoryStore::open(*path, HistoryStore::Mode::readOnly)) {
            closes = store->dailyCloses(options->broker, options->from, options->to);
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
