#include "ui/holdings_export_dialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>

#include "app/exports.h"
#include "base/error.h"
#include "store/atomic_file.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

void write(const QString& path, const QList<PortfolioSnapshot>& snapshots) {
    const ExportFormat format = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                                    ? ExportFormat::json
                                    : ExportFormat::csv;
    try {
        writeFileAtomically(path, holdingsExport(snapshots, format));
    } catch (const Error& e) {
        qCInfo(lcUi) << "Exporting the holdings failed";
        QMessageBox::warning(nullptr, QCoreApplication::translate("HoldingsExport", "Export failed"),
                             e.description());
    }
}

}  // namespace

void exportHoldingsWithDialog(const AppState& state) {
    auto* dialog = new QFileDialog(
        nullptr, QCoreApplication::translate("HoldingsExport", "Export holdings"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            QStringLiteral("/holdings.csv"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QCoreApplication::translate("HoldingsExport", "CSV (*.csv)"),
                            QCoreApplication::translate("HoldingsExport", "JSON (*.json)")});
    // The holdings as they are when the user picks the place.
    QPointer<const AppState> source(&state);
    QObject::connect(dialog, &QFileDialog::fileSelected, [source](const QString& path) {
        if (source) write(path, {source->fidelitySnapshot(), source->publicSnapshot()});
    });
    dialog->open();
}

}  // namespace holdara::ui
