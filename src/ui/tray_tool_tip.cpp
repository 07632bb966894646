/*
 * Builds the tray tooltip as newline-joined lines, worded under the TrayController translation
 * context so that they share its translations.
 */
#include "ui/tray_tool_tip.h"

#include <QCoreApplication>

namespace holdara::ui {

QString attentionText(AppState::Attention reason, const std::optional<QString>& lastError) {
    switch (reason) {
        case AppState::Attention::fidelitySignIn:
            return QCoreApplication::translate("TrayController", "Fidelity needs a sign-in");
        case AppState::Attention::publicSecret:
            return QCoreApplication::translate("TrayController", "Public needs its API secret");
        case AppState::Attention::lastError:
            // The error's own text is used when there is one; otherwise the line is a generic
            // failure line.
            return lastError.value_or(
                QCoreApplication::translate("TrayController", "Refresh failed"));
        case AppState::Attention::updateAvailable:
            return QCoreApplication::translate("TrayController", "Update available");
    }
    // Reached only for a value outside the listed reasons, which gives an empty line.
    return {};
}

QString trayToolTip(const QString& sumLine, const QList<AppState::Attention>& attention,
                    const std::optional<QString>& lastError, const QStringList& brokerLines) {
    QStringList lines;
    // An empty sum is dropped rather than kept as a blank line. For example, a sum, one sign-in
    // reason and two broker lines give five lines: sum, Holdara, reason, then the two brokers.
    if (!sumLine.isEmpty()) lines << sumLine;
    lines << QCoreApplication::translate("TrayController", "Holdara");
    for (const AppState::Attention reason : attention) lines << attentionText(reason, lastError);
    lines << brokerLines;
    return lines.join(u'\n');
}

}  // namespace holdara::ui
