#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/app_state.h"

namespace holdara::ui {

// The tray icon's tooltip: the sum of all brokers where it shows; "Holdara";
// while the warning icon shows, why, a line per reason; then the brokers'
// lines (no figures until the state has started).
QString trayToolTip(const QString& sumLine, const QList<AppState::Attention>& attention,
                    const std::optional<QString>& lastError, const QStringList& brokerLines);

// One reason for the warning icon in words; `lastError` words a failure.
QString attentionText(AppState::Attention reason, const std::optional<QString>& lastError);

}  // namespace holdara::ui
