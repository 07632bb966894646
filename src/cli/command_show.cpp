/*
 * Implements `show`: it prints the stored snapshots without fetching anything. The arguments
 * choose one broker or all, JSON or table output, and a privacy level for this run only. Each
 * chosen broker's stored snapshot, or its setup placeholder, gets its health recomputed for the
 * current time. The result is printed as one JSON object, a JSON array, or tables followed by the
 * brokers' sum line.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/clock.h"
#include "cli/command.h"
#include "cli/snapshot_json_view.h"
#include "cli/snapshot_table.h"
#include "model/brokers_sum.h"
#include "model/displayed_health.h"
#include "model/snapshot_json.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"

namespace holdara::cli {

namespace {

// The stored snapshot, or the placeholder shown when none is stored, with
// its health as shown now.
PortfolioSnapshot storedOrSetup(BrokerKind kind) {
    PortfolioSnapshot snapshot = SnapshotStore::load(kind).value_or(PortfolioSnapshot::setup(kind));
    // Health depends on the clock and the refresh interval, so a snapshot that was current when
    // saved can read as stale now.
    snapshot.health = displayedHealth(snapshot, Clock::now(), false, RefreshSettings::seconds());
    return snapshot;
}

int show(const QStringList& args) {
    bool json = false;
    std::optional<BrokerKind> only;
    bool brokerGiven = false;
    // The stored privacy level unless this run asks otherwise.
    std::optional<PrivacyMode> privacy;
    // Flags may come in any order, and a later privacy flag overrides an earlier one. Only one
    // broker word or `all` is accepted; a second one, or any unknown word, gives the usage text.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--private")) {
            privacy = PrivacyMode::amounts;
        } else if (arg == QLatin1String("--no-private")) {
            privacy = PrivacyMode::off;
        } else if (!brokerGiven && arg == QLatin1String("all")) {
            brokerGiven = true;
        } else if (auto kind = brokerKindFromRaw(arg.toStdString()); !brokerGiven && kind) {
            only = kind;
            brokerGiven = true;
        } else {
            return usageError();
        }
    }

    const FigureText figures(privacy.value_or(PrivacySettings::mode()));
    QList<PortfolioSnapshot> snapshots;
    // Output follows allBrokerKinds order, whatever order the arguments used.
    for (BrokerKind kind : allBrokerKinds) {
        if (!only || *only == kind) snapshots.append(storedOrSetup(kind));
    }

    try {
        // A single broker gives a bare object, not a one-element array.
        if (json && snapshots.size() == 1) {
            out() << QJsonDocument(snapshotJsonView(snapshots.first(), figures))
                         .toJson(QJsonDocument::Indented);
        } else if (json) {
            QJsonArray list;
            for (const auto& s : snapshots) list.append(snapshotJsonView(s, figures));
            out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
        } else {
            QList<ShownSnapshot> shown;
            for (qsizetype i = 0; i < snapshots.size(); ++i) {
                if (i > 0) out() << '\n';
                printSnapshotTable(out(), snapshots[i], figures);
                // The pointers into snapshots stay valid because that list is not changed while
                // shown is built.
                shown.append({&snapshots[i], snapshots[i].outcome()});
            }
            // When sumOfBrokers gives nothing, no sum line is printed.
            if (const auto sum = sumOfBrokers(shown)) {
                out() << '\n';
                printBrokersSum(out(), *sum, figures);
            }
        }
    } catch (const Error& e) {
        err() << e.description() << '\n';
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar({"show", "[fidelity|public|all] [--json] [--private|--no-private]",
                                  show});

}  // namespace

}  // namespace holdara::cli
