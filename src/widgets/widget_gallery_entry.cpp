/*
 * Builds the objects the widget gallery shows. Each gallery entry holds one preview for each of
 * its configuration's supported families, and each preview shows the broker's placeholder sample
 * at that family's size. Display options are read once, when a preview is made.
 */
#include "widgets/widget_gallery_entry.h"

#include "widgets/stored_display_options.h"

namespace holdara::widgets {

// The stored display options are read here only, so a preview keeps the font scale and privacy it
// had when the gallery was built.
WidgetPreview::WidgetPreview(const WidgetConfiguration& configuration, WidgetFamily family,
                             QObject* parent)
    : QObject(parent), family_(family), presentation_(configuration.broker) {
    presentation_.show(configuration.provider().placeholder().snapshot);
    presentation_.setDisplay(storedDisplayOptions());
}

QString WidgetPreview::title() const {
    return familyTitle(family_);
}

QSize WidgetPreview::size() const {
    return familySize(family_);
}

int WidgetPreview::maxRows() const {
    return familyRowLimit(family_);
}

WidgetGalleryEntry::WidgetGalleryEntry(const WidgetConfiguration& configuration, QObject* parent)
    : QObject(parent), configuration_(configuration) {
    for (WidgetFamily family : configuration_.supportedFamilies) {
        // Each preview is parented to the entry, so it is deleted along with the entry.
        previews_.append(new WidgetPreview(configuration_, family, this));
    }
}

// Each entry is parented to `parent`; with a null parent the caller owns the entries and must
// delete them, as showGallery does when the gallery cannot be created.
QList<QObject*> WidgetGalleryEntry::all(QObject* parent) {
    QList<QObject*> entries;
    for (const WidgetConfiguration& configuration : WidgetCatalog::widgets()) {
        entries.append(new WidgetGalleryEntry(configuration, parent));
    }
    return entries;
}

}  // namespace holdara::widgets
