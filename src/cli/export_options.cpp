/*
 * Parses the arguments shared by the export-style commands into ExportOptions, and writes their
 * output bytes to standard output or to a named file. parse walks the list once and consumes the
 * value that follows each option that takes one. write reports any failure on standard error and
 * turns it into exit code 1.
 */
#include "cli/export_options.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "store/atomic_file.h"
#include "store/output_file.h"

namespace holdara::cli {

std::optional<ExportOptions> ExportOptions::parse(const char* command, const QStringList& args,
                                                  bool takesDays) {
    ExportOptions options;
    bool brokerGiven = false;
    // refuse prints "command: reason" and yields an empty optional, so each failing branch can
    // return it directly.
    const auto refuse = [command](const QString& why) {
        err() << QLatin1String(command) << ": " << why << '\n';
        return std::nullopt;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --from and --to take a value only when takesDays is set. Otherwise they fall through to
        // the broker checks below like any other word.
        const bool takesValue =
            arg == QLatin1String("--format") || arg == QLatin1String("--out") ||
            (takesDays && (arg == QLatin1String("--from") || arg == QLatin1String("--to")));
        // The check comes before ++i, so a trailing option cannot read past the list. E.g. args
        // {"--out"} gives "--out needs a value".
        if (takesValue && i + 1 >= args.size()) return refuse(Cli::tr("%1 needs a value").arg(arg));
        if (arg == QLatin1String("--format")) {
            const QString format = args[++i];
            if (format == QLatin1String("csv")) {
                options.format = ExportFormat::csv;
            } else if (format == QLatin1String("json")) {
                options.format = ExportFormat::json;
            } else {
                return refuse(Cli::tr("--format is csv or json, not %1").arg(format));
            }
        } else if (arg == QLatin1String("--out")) {
            options.outFile = args[++i];
        } else if (takesValue) {
            // Only --from or --to reach this branch, because for them takesValue already implies
            // takesDays.
            const auto day = parseDay(args[++i]);
            if (!day) return refuse(Cli::tr("%1 takes a day as YYYY-MM-DD").arg(arg));
            (arg == QLatin1String("--from") ? options.from : options.to) = day;
        } else if (!brokerGiven && arg == QLatin1String("all")) {
            brokerGiven = true;
        } else if (auto kind = brokerKindFromRaw(arg.toStdString()); !brokerGiven && kind) {
            options.broker = kind;
            brokerGiven = true;
        } else {
            return refuse(Cli::tr("unexpected argument %1").arg(arg));
        }
    }
    return options;
}

int ExportOptions::write(const QByteArray& bytes) const {
    try {
        if (!outFile || *outFile == QLatin1String("-")) {
            // What the command printed before goes first.
            out().flush();
            // writeAllTo writes to the raw descriptor. A failure becomes an Error carrying the
            // errno text, so it ends in the same catch as a failed file write.
            if (!writeAllTo(STDOUT_FILENO, bytes)) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                throw Error(Cli::tr("Could not write to standard output: %1").arg(reason));
            }
        } else {
            writeOutputFile(*outFile, bytes);
        }
    } catch (const Error& e) {
        err() << e.description() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace holdara::cli
