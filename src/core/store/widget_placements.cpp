/*
 * Reads and writes the placed desktop widgets as an array named widgets in the widget host's own
 * settings file, opened through SettingsFile so that an oversized or non-plain file yields no
 * widgets. load reads at most maxWidgets entries, empties texts over 128 characters and skips
 * entries without a kind or family. save replaces the whole array and writes it with
 * syncPrivately, which throws when the file cannot be written.
 */
#include "store/widget_placements.h"

#include <QSettings>
#include <QStandardPaths>

#include "store/settings_file.h"
#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

constexpr qsizetype maxTextLength = 128;

QString boundedText(const QSettings& settings, const char* key) {
    const QString text = settings.value(QLatin1String(key)).toString();
    // Too long a text reads as empty rather than cut, so an over-long kind or family gets its
    // entry skipped in load.
    if (text.size() <= maxTextLength) return text;
    qCDebug(lcStore) << "A placed widget's" << key << "is over" << maxTextLength
                     << "characters and reads as empty";
    return {};
}

}  // namespace

QString WidgetPlacements::settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelmor/HoldaraWidgets.conf");
}

QList<PlacedWidget> WidgetPlacements::load() {
    const auto stored = SettingsFile::open(settingsPath());
    QSettings& settings = *stored;
    const int count =
        SettingsFile::beginReadArray(settings, QStringLiteral("widgets"), int(maxWidgets));
    QList<PlacedWidget> widgets;
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // x and y read as 0 when absent or not numbers, through QVariant::toInt.
        PlacedWidget widget{boundedText(settings, "kind"), boundedText(settings, "family"),
                            QPoint(settings.value(QStringLiteral("x")).toInt(),
                                   settings.value(QStringLiteral("y")).toInt()),
                            boundedText(settings, "screen")};
        if (widget.kind.isEmpty() || widget.family.isEmpty()) {
            qCDebug(lcStore) << "Placed widget" << i << "has no kind or family and is skipped";
            continue;
        }
        widgets.append(widget);
    }
    // Closes the array that SettingsFile::beginReadArray left open, even when no entry was read.
    settings.endArray();
    return widgets;
}

void WidgetPlacements::save(const QList<PlacedWidget>& widgets) {
    const auto stored = SettingsFile::open(settingsPath());
    QSettings& settings = *stored;
    // Removing first drops entries beyond the new count: saving 2 widgets over 5 stored ones would
    // otherwise leave the keys of entries 3 to 5 in the file.
    settings.remove(QStringLiteral("widgets"));
    settings.beginWriteArray(QStringLiteral("widgets"), int(widgets.size()));
    for (int i = 0; i < widgets.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("kind"), widgets[i].kind);
        settings.setValue(QStringLiteral("family"), widgets[i].family);
        settings.setValue(QStringLiteral("x"), widgets[i].position.x());
        settings.setValue(QStringLiteral("y"), widgets[i].position.y());
        settings.setValue(QStringLiteral("screen"), widgets[i].screen);
    }
    settings.endArray();
    syncPrivately(settings);
}

}  // namespace holdara
