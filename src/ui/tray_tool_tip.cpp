#include "ui/tray_tool_tip.h"

#include <QCoreApplication>

namespace holdara::ui {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("TrayController", text);
}

}  // namespace

QString attentionText(AppState::Attention reason, const std::optional<QString>& lastError) {
    switch (reason) {
        case AppState::Attention::fidelitySignIn:
            return tr("Fidelity needs a sign-in");
        case AppState::Attention::publicSecret:
            return tr("Public needs its API secret");
        case AppState::Attention::lastError:
            return lastError.value_or(tr("Refresh failed"));
        case AppState::Attention::updateAvailable:
            return tr("Update available");
    }
    return {};
}

QString trayToolTip(const QList<AppState::Attention>& attention,
                    const std::optional<QString>& lastError, const QStringList& brokerLines) {
    QStringList lines{tr("Holdara")};
    for (const AppState::Attention reason : attention) lines << attentionText(reason, lastError);
    lines << brokerLines;
    return lines.join(u'\n');
}

}  // namespace holdara::ui
