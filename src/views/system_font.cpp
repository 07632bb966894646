/*
 * Tracks the application font's size in pixels. It reads the size once on construction, then again
 * on each application font change seen by its event filter. It emits changed() only when the size
 * differs.
 */
#include "views/system_font.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace holdara::views {

namespace {

// Where no screen tells (off screen), the density the desktop assumes.
constexpr double defaultDotsPerInch = 96;

}  // namespace

SystemFont::SystemFont(QObject* parent) : QObject(parent) {
    update();
    // Application font changes are delivered to the application object, so the filter watches
    // qGuiApp.
    qGuiApp->installEventFilter(this);
}

bool SystemFont::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange) update();
    // Returns false so the event still reaches its target.
    return false;
}

double SystemFont::pixelSizeOf(const QFont& font, double dotsPerInch) {
    const double pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch / 72;
    return std::max(1.0, pixels);
}

void SystemFont::update() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : defaultDotsPerInch;
    const double size = pixelSizeOf(QGuiApplication::font(), dpi);
    // An equal size emits nothing.
    if (size == pixelSize_) return;
    pixelSize_ = size;
    Q_EMIT changed();
}

}  // namespace holdara::views
