#include <QFile>
#include <cstdio>

#include <qcoro/qcorotask.h>

#include "base/blocking_wait.h"
#include "cli/command.h"
#include "model/snapshot_json.h"
#include "publicapi/public_client.h"

namespace holdara::cli {

namespace {

// The secret comes on standard input only: an argument would show in the
// process list and the shell's history.
int publicSnapshot(const QStringList& args) {
    if (!args.isEmpty()) return usageError();
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        err() << Cli::tr("Could not read the API secret from standard input.") << '\n';
        return 1;
    }
    const QString secret = QString::fromUtf8(input.readLine()).trimmed();
    if (secret.isEmpty()) {
        err() << Cli::tr("No API secret on standard input.") << '\n';
        return 1;
    }
    try {
        // A one-off fetch with the secret given: no token is read from or
        // left in the keyring, so a wrong secret can never pass on a cached one.
        const PortfolioSnapshot snapshot = waitBlocking(
            PublicClient::fetchSnapshot(secret, PublicClient::Endpoint::shared(), std::nullopt));
        out() << encodeSnapshot(snapshot);
    } catch (const Error& e) {
        err() << e.description() << '\n';
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar({"public-snapshot", "< secret-on-stdin", publicSnapshot});

}  // namespace

}  // namespace holdara::cli
