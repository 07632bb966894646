#include <QFile>

#include "base/error.h"
#include "cli/command.h"
#include "fidelity/captured_page.h"
#include "fidelity/fidelity_capture_parser.h"
#include "model/snapshot_json.h"

namespace holdara::cli {

namespace {

// Reads a captured positions page (a file, or "-" for standard input) and
// prints the snapshot it gives, as the snapshot file holds it. Nothing is
// fetched: day changes missing from the capture stay 0.
int parseCapture(const QStringList& args) {
    if (args.size() != 1) return usageError();
    QFile file;
    const bool opened = args[0] == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(args[0]), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err() << Cli::tr("Could not read %1: %2").arg(args[0], file.errorString()) << '\n';
        return 1;
    }
    const QByteArray bytes = file.readAll();
    try {
        const CapturedPage page =
            CapturedPage::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
        out() << encodeSnapshot(FidelityCaptureParser::snapshot(page));
    } catch (const Error& e) {
        err() << e.description() << '\n';
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar({"parse-capture", "FILE|-", parseCapture});

}  // namespace

}  // namespace holdara::cli
