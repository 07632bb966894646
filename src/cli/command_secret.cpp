/*
 * Implements `secret set-public` and `secret clear-all`. set-public reads the secret from standard
 * input, with echo off at a terminal, and refuses text that is not UTF-8 or is blank once cleaned.
 * It then hands the text to a headless AppState as the draft and awaits savePublicSecret.
 * clear-all builds the state with the web session only when one can run, then awaits
 * clearAllSecrets.
 */
#include <termios.h>
#include <unistd.h>
#include <QFile>
#include <cstdio>

#include <qcoro/qcorotask.h>

#include "app/broker_adapters.h"
#include "app/public_session.h"
#include "base/blocking_wait.h"
#include "cli/command.h"
#include "cli/headless_app.h"

namespace holdara::cli {

namespace {

// Reads the secret from standard input only: an argument would show in the
// process list and the shell's history. At a terminal the typing is not echoed.
std::optional<QByteArray> readSecret() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) return std::nullopt;
    // Piped input is read whole rather than one line, and no prompt is written.
    if (!isatty(STDIN_FILENO)) return input.readAll();

    // The prompt goes to standard error, so standard output carries only the result message.
    err() << Cli::tr("Paste the Public API secret, then press Enter: ");
    err().flush();
    termios saved{};
    // If the terminal settings cannot be read, the line is still read, but with echo left on.
    const bool quiet = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH discards anything typed before the new settings take effect.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QByteArray line = input.readLine();
    // Echo is restored before anything else is printed. The newline written next stands in for the
    // Enter that was not echoed.
    if (quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    err() << '\n';
    return line;
}

int setPublic() {
    const auto bytes = readSecret();
    if (!bytes) {
        err() << Cli::tr("Could not read the API secret from standard input.") << '\n';
        return 1;
    }
    if (!bytes->isValidUtf8()) {
        err() << Cli::tr("The API secret on standard input is not UTF-8 text; nothing was stored.")
              << '\n';
        return 1;
    }
    const QString draft = QString::fromUtf8(*bytes);
    // Only the emptiness test uses the cleaned form; the text as read is what goes to
    // setPublicSecretDraft below.
    if (PublicSession::cleanedSecretDraft(draft).isEmpty()) {
        err() << Cli::tr("No API secret on standard input; nothing was stored.") << '\n';
        return 1;
    }
    auto state = makeHeadlessState(false);
    state->setPublicSecretDraft(draft);
    try {
        // A failed save, for example a keyring that refuses the write, is reported on standard
        // error with exit code 1.
        waitBlocking(state->savePublicSecret());
    } catch (const Error& e) {
        err() << e.description() << '\n';
        return 1;
    }
    out() << Cli::tr(
                 "Public API secret stored. Run `holdara-cli refresh public` to fetch the "
                 "holdings.")
          << '\n';
    return 0;
}

int clearAll() {
    // The web session is requested only when unavailableReason gives no reason.
    const bool webSession = !EngineFidelitySession::unavailableReason().has_value();
    auto state = makeHeadlessState(webSession);
    waitBlocking(state->clearAllSecrets());
    out() << Cli::tr("Removed the Public API secret, its cached token and the Fidelity session.")
          << '\n';
    return 0;
}

int secret(const QStringList& args) {
    // Each subcommand must be the only argument; any extra word gives the usage text.
    if (args == QStringList{QStringLiteral("set-public")}) return setPublic();
    if (args == QStringList{QStringLiteral("clear-all")}) return clearAll();
    return usageError();
}

const CommandRegistrar registrar({"secret", "set-public < secret-on-stdin | clear-all", secret});

}  // namespace

}  // namespace holdara::cli
