#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "format/csv.h"
#include "model/broker_kind.h"

namespace holdara::cli {

// What `export` and `history` are asked for:
// [fidelity|public|all] [--format csv|json] [--out FILE], and for `history`
// also [--from YYYY-MM-DD] [--to YYYY-MM-DD].
struct ExportOptions {
    std::optional<BrokerKind> broker;  // none: all
    ExportFormat format = ExportFormat::csv;
    std::optional<QString> outFile;  // none, or "-": standard output
    std::optional<QDate> from;
    std::optional<QDate> to;

    // None, with the reason on standard error, for arguments that make no sense.
    static std::optional<ExportOptions> parse(const char* command, const QStringList& args,
                                              bool takesDays);
    // Writes `bytes` where asked (see writeOutputFile); the exit code, with
    // the reason on standard error when they could not be written.
    int write(const QByteArray& bytes) const;
};

}  // namespace holdara::cli
