/*
 * Opens each panel by its window identifier after start, and only when its predicate answers true.
 */
#include "ui/status_startup.h"

namespace holdara::ui {

void StatusStartup::run() const {
    start();
    if (showPublicPanel()) open(QStringLiteral("public-desktop"));
    if (showFidelityPanel()) open(QStringLiteral("fidelity-desktop"));
}

}  // namespace holdara::ui
