/*
 * Reads the stored font scale, privacy mode and refresh interval into the values each widget
 * rendering uses. Nothing is cached.
 */
#include "widgets/stored_display_options.h"

#include "store/privacy_settings.h"
#include "store/refresh_settings.h"

namespace holdara::widgets {

views::DisplayOptions storedDisplayOptions() {
    return {DisplaySettings::fontScale(), PrivacySettings::mode()};
}

StoredWidgetSettings storedWidgetSettings() {
    return {storedDisplayOptions(), RefreshSettings::seconds()};
}

}  // namespace holdara::widgets
