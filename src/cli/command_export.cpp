/*
 * Implements the export command. It parses the broker, format and output options, then gathers the
 * stored snapshot of every broker, or only the chosen one. Brokers with nothing stored are
 * skipped, and the rest are written as one holdings export.
 */
#include "app/exports.h"
#include "cli/command.h"
#include "cli/export_options.h"
#include "store/snapshot_store.h"

namespace holdara::cli {

namespace {

// The stored holdings, one row per position.
int exportHoldings(const QStringList& args) {
    const auto options = ExportOptions::parse("export", args, false);
    if (!options) return usageError();
    QList<PortfolioSnapshot> snapshots;
    for (BrokerKind kind : allBrokerKinds) {
        // An unset broker option means all brokers; a set one skips every other broker.
        if (options->broker && *options->broker != kind) continue;
        if (auto stored = SnapshotStore::load(kind)) snapshots.append(*stored);
    }
    return options->write(holdingsExport(snapshots, options->format));
}

const CommandRegistrar registrar({"export",
                                  "[fidelity|public|all] [--format csv|json] [--out FILE]",
                                  exportHoldings});

}  // namespace

}  // namespace holdara::cli
