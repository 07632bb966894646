/*
 * Implements `refresh`: the one optional argument picks public, fidelity or both (default all),
 * and the fidelity side is dropped with its reason printed when its web session cannot run. A
 * headless AppState built to match then runs the refresh to completion, and each snapshot that was
 * refreshed is printed as a table.
 */
#include <qcoro/qcorotask.h>

#include "app/broker_adapters.h"
#include "base/blocking_wait.h"
#include "cli/command.h"
#include "cli/headless_app.h"
#include "cli/snapshot_table.h"

namespace holdara::cli {

namespace {

// Runs the application's own refresh flows without its windows, saves the
// snapshots where the widgets and `show` read them, then prints them.
int refresh(const QStringList& args) {
    if (args.size() > 1) return usageError();
    const QString which = args.value(0, QStringLiteral("all"));
    const bool wantPublic = which == QLatin1String("public") || which == QLatin1String("all");
    const bool wantFidelity = which == QLatin1String("fidelity") || which == QLatin1String("all");
    if (!wantPublic && !wantFidelity) return usageError();

    // unavailableReason is only asked when fidelity was requested. A reason skips that side but
    // still makes the run end with exit code 1.
    const std::optional<QString> fidelityProblem =
        wantFidelity ? EngineFidelitySession::unavailableReason() : std::nullopt;
    const bool runFidelity = wantFidelity && !fidelityProblem;
    if (fidelityProblem) err() << *fidelityProblem << '\n';
    // E.g. `refresh fidelity` with no usable session leaves nothing to run, so it exits 1 right
    // after printing the reason.
    if (!wantPublic && !runFidelity) return 1;

    auto state = makeHeadlessState(runFidelity);
    if (wantPublic && runFidelity) {
        waitBlocking(state->refreshAll());
    } else if (wantPublic) {
        waitBlocking(state->refreshPublic());
    } else {
        waitBlocking(state->refreshFidelity());
    }

    // Printed as every surface shows them: the stored privacy level holds here too.
    const FigureText figures(state->privacyMode());
    bool first = true;
    // Tables print in this fixed order whatever was asked. A snapshot whose broker was not
    // refreshed in this run is skipped, so `refresh public` prints one table.
    for (const PortfolioSnapshot* snapshot :
         {&state->fidelitySnapshot(), &state->publicSnapshot()}) {
        const bool refreshed =
            snapshot->broker == BrokerKind::publicBroker ? wantPublic : runFidelity;
        if (!refreshed) continue;
        if (!first) out() << '\n';
        first = false;
        printSnapshotTable(out(), *snapshot, figures);
    }
    // A stored refresh error is reported and wins over the skipped-fidelity case; both end with
    // exit code 1.
    if (state->lastError()) {
        err() << Cli::tr("Refresh failed: %1").arg(*state->lastError()) << '\n';
        return 1;
    }
    return fidelityProblem ? 1 : 0;
}

const CommandRegistrar registrar({"refresh", "[public|fidelity|all]", refresh});

}  // namespace

}  // namespace holdara::cli
