/*
 * Exports both brokers' holdings to a file the user picks. A non-modal save dialog returns at
 * once. Selecting a file copies both snapshots on the main thread. A QtConcurrent worker then
 * encodes and writes them, and any error comes back to the main thread as a warning box. The
 * format follows the chosen name's extension.
 */
#include "ui/holdings_export_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#include "app/exports.h"
#include "base/error.h"
#include "store/output_file.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

// Encoding and writing thousands of rows would stall the drop-down: it runs
// on a worker; the failure, if any, comes back to the main thread.
std::optional<QString> write(const QString& path, const QList<PortfolioSnapshot>& snapshots) {
    // Case-insensitive: "a.JSON" gives JSON, while "a.txt" or a name without an extension gives
    // CSV.
    const ExportFormat format = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                                    ? ExportFormat::json
                                    : ExportFormat::csv;
    // An Error thrown while encoding or writing becomes the returned message; success returns
    // nullopt.
    try {
        writeOutputFile(path, holdingsExport(snapshots, format));
        return std::nullopt;
    } catch (const Error& e) {
        return e.description();
    }
}

void tellFailure(const std::optional<QString>& failure) {
    if (!failure) return;
    qCInfo(lcUi) << "Exporting the holdings failed";
    // No parent window, so the box shows even after the dialog has closed.
    QMessageBox::warning(nullptr, QCoreApplication::translate("HoldingsExport", "Export failed"),
                         *failure);
}

}  // namespace

void exportHoldingsWithDialog(const AppState& state) {
    auto* dialog =
        new QFileDialog(nullptr, QCoreApplication::translate("HoldingsExport", "Export holdings"),
                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                            QStringLiteral("/holdings.csv"));
    // The dialog frees itself once closed, because open() does not wait for it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QCoreApplication::translate("HoldingsExport", "CSV (*.csv)"),
                            QCoreApplication::translate("HoldingsExport", "JSON (*.json)")});
    // The holdings as they are when the user picks the place.
    QPointer<const AppState> source(&state);
    // The QPointer turns null if the state is destroyed while the dialog is open; a selection is
    // then ignored.
    QObject::connect(dialog, &QFileDialog::fileSelected, [source](const QString& path) {
        if (!source) return;
        // Read here on the main thread and handed to the worker by value, so the worker never
        // touches AppState.
        const QList<PortfolioSnapshot> snapshots{source->fidelitySnapshot(),
                                                 source->publicSnapshot()};
        QtConcurrent::run(write, path, snapshots)
            .then(qApp, [](const std::optional<QString>& failure) { tellFailure(failure); });
    });
    dialog->open();
}

}  // namespace holdara::ui
