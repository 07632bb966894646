/*
 * Runs start, then opens each panel whose callback returns true, Public first.
 */
#include "ui/drop_down_startup.h"

namespace holdara::ui {

void DropDownStartup::run() const {
    start();
    if (showPublicPanel()) open(WindowId::PublicDesktop);
    if (showFidelityPanel()) open(WindowId::FidelityDesktop);
}

}  // namespace holdara::ui
