// Feeds arbitrary bytes to every settings reader as the programs meet them:
// the same bytes as the application's settings (a panel's geometry, clamped
// onto a screen), the widget host's placements and the shared defaults (the
// font scale). Each reader must answer within its bounds.
//
//   build-fuzz/fuzz/settings_readers_fuzz -max_total_time=600 build-fuzz/corpus-settings
#include <unistd.h>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/refresh_settings.h"
#include "store/shared_folder.h"
#include "store/widget_placements.h"
#include "views/restored_geometry.h"

using namespace holdara;

namespace {

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Folders of their own per process, on tmpfs when /dev/shm is there.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString dir = base + QStringLiteral("/holdara-fuzz-settings-%1").arg(getpid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + QStringLiteral("/config")));
    qputenv("HOLDARA_GROUP_DIR", QFile::encodeName(dir + QStringLiteral("/group")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile(appSettingsPath(), data, size);
    writeFile(WidgetPlacements::settingsPath(), data, size);
    writeFile(*SharedFolder::current().sharedSettingsPath, data, size);

    const QRect screen(0, 30, 1920, 1050);
    const QVariant stored =
        openAppSettings()->value(QStringLiteral("panels/public-desktop/geometry"));
    if (const auto placed = views::clampRestoredGeometry(stored.toRect(), {screen}, {280, 220})) {
        // The least size fits on the screen, so the whole window does.
        check(screen.contains(*placed));
    }

    const QList<PlacedWidget> widgets = WidgetPlacements::load();
    check(widgets.size() <= WidgetPlacements::maxWidgets);
    for (const PlacedWidget& widget : widgets)
        check(!widget.kind.isEmpty() && !widget.family.isEmpty());

    check(DisplaySettings::offers(DisplaySettings::fontScale()));
    return 0;
}
