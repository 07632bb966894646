#include "widgets/widget_host.h"

#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "app/widget_host_launch.h"
#include "app/widget_reload.h"
#include "base/clock.h"
#include "ui/compositor.h"
#include "widgets/desktop_window_hints.h"
#include "widgets/positions_widget_view.h"
#include "widgets/widget_engine.h"

namespace holdara::widgets {

struct WidgetHost::Placed {
    PlacedWidget placement;
    WidgetConfiguration configuration;
    WidgetFamily family;
    QPointer<QQuickWindow> window;
    QTimer reloadTimer;
    QDateTime reloadAfter;
};

namespace {

const QUrl desktopWidgetSource(QStringLiteral("qrc:/HoldaraWidgets/qml/DesktopWidget.qml"));
const QUrl gallerySource(QStringLiteral("qrc:/HoldaraWidgets/qml/WidgetGallery.qml"));

WidgetFamily other(WidgetFamily family) {
    return family == WidgetFamily::large ? WidgetFamily::medium : WidgetFamily::large;
}

// Off screen Qt offers an X11 interface without a connection: only the xcb
// platform has a compositor to ask.
bool compositing() {
    return QGuiApplication::platformName() != QLatin1String("xcb") || ui::compositorRunning();
}

QObject* create(QQmlEngine& engine, const QUrl& source, const QVariantMap& properties) {
    QQmlComponent component(&engine, source);
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) throw std::runtime_error(component.errorString().toStdString());
    return object;
}

// The gallery's content: each widget with its placeholder in every family.
QVariantList galleryWidgets() {
    QVariantList widgets;
    for (const WidgetConfiguration& configuration : HoldaraBundle::widgets()) {
        const PositionsEntry placeholder = configuration.provider().placeholder();
        QVariantList previews;
        for (WidgetFamily family : configuration.supportedFamilies) {
            const QSize size = familySize(family);
            previews.append(QVariantMap{
                {QStringLiteral("family"), familyName(family)},
                {QStringLiteral("title"), familyTitle(family)},
                {QStringLiteral("width"), size.width()},
                {QStringLiteral("height"), size.height()},
                {QStringLiteral("view"), PositionsWidgetView{placeholder, family}.properties()}});
        }
        widgets.append(QVariantMap{{QStringLiteral("kind"), configuration.kind},
                                   {QStringLiteral("displayName"), configuration.displayName},
                                   {QStringLiteral("description"), configuration.description},
                                   {QStringLiteral("previews"), previews}});
    }
    return widgets;
}

}  // namespace

WidgetHost::WidgetHost(QObject* parent) : QObject(parent) {
    prepareWidgetEngine(engine_);
}

WidgetHost::~WidgetHost() {
    for (const auto& placed : placed_) delete placed->window;
    delete gallery_;
}

bool WidgetHost::claimSessionName() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return true;
    if (!bus.registerService(QLatin1String(WidgetHostLaunch::serviceName))) return false;
    bus.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportScriptableSlots);
    return true;
}

void WidgetHost::listenForReloads() {
    // Any program of the session may ask; a reload only reads the stored files again.
    QDBusConnection::sessionBus().connect(
        QString(), QLatin1String(WidgetReload::path), QLatin1String(WidgetReload::interface),
        QLatin1String(WidgetReload::signal), this, SLOT(reloadAllTimelines()));
}

void WidgetHost::start() {
    for (const PlacedWidget& placement : WidgetPlacements::load()) {
        const auto configuration = HoldaraBundle::widget(placement.kind);
        if (configuration && familyFromName(placement.family)) place(placement, *configuration);
    }
}

QQuickWindow* WidgetHost::window(qsizetype index) const {
    return placed_.at(size_t(index))->window;
}

const PlacedWidget& WidgetHost::placement(qsizetype index) const {
    return placed_.at(size_t(index))->placement;
}

QDateTime WidgetHost::nextReload(qsizetype index) const {
    return placed_.at(size_t(index))->reloadAfter;
}

int WidgetHost::reloadInterval(qsizetype index) const {
    return placed_.at(size_t(index))->reloadTimer.interval();
}

void WidgetHost::add(const QString& kind, const QString& family) {
    const auto configuration = HoldaraBundle::widget(kind);
    if (!configuration || !familyFromName(family)) return;
    place({kind, family, defaultPosition(), {}}, *configuration);
    save();
}

void WidgetHost::remove(QObject* window) {
    const auto it = std::find_if(placed_.begin(), placed_.end(),
                                 [window](const auto& placed) { return placed->window == window; });
    if (it == placed_.end()) return;
    // The window's own menu calls this: it goes once that call has returned.
    if ((*it)->window) (*it)->window->deleteLater();
    placed_.erase(it);
    save();
    checkIdle();
}

void WidgetHost::setFamily(QObject* window, const QString& family) {
    Placed* placed = find(window);
    const auto chosen = familyFromName(family);
    if (!placed || !chosen) return;
    placed->family = *chosen;
    placed->placement.family = family;
    placed->window->resize(familySize(*chosen));
    placed->window->setProperty("otherFamily", familyName(other(*chosen)));
    placed->window->setProperty("otherFamilyTitle", familyTitle(other(*chosen)));
    reload(*placed);
    save();
}

void WidgetHost::moved(QObject* window) {
    Placed* placed = find(window);
    if (!placed) return;
    placed->placement.position = placed->window->position();
    QScreen* screen = placed->window->screen();
    placed->placement.screen = screen ? screen->name() : QString();
    save();
}

QPoint WidgetHost::cursorPosition() const {
    return QCursor::pos();
}

void WidgetHost::showGallery() {
    if (!gallery_) {
        gallery_ = create(engine_, gallerySource,
                          {{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)},
                           {QStringLiteral("widgets"), galleryWidgets()}});
    }
    if (auto* window = qobject_cast<QWindow*>(gallery_.data())) {
        window->show();
        window->raise();
        window->requestActivate();
    }
}

void WidgetHost::galleryClosed() {
    if (gallery_) gallery_->deleteLater();
    gallery_ = nullptr;
    checkIdle();
}

void WidgetHost::reloadAllTimelines() {
    for (const auto& placed : placed_) reload(*placed);
}

void WidgetHost::place(const PlacedWidget& placement, const WidgetConfiguration& configuration) {
    const WidgetFamily family = *familyFromName(placement.family);
    auto placed = std::make_unique<Placed>();
    placed->placement = placement;
    placed->configuration = configuration;
    placed->family = family;
    auto* window = qobject_cast<QQuickWindow*>(
        create(engine_, desktopWidgetSource,
               {{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)},
                {QStringLiteral("title"), configuration.displayName},
                {QStringLiteral("otherFamily"), familyName(other(family))},
                {QStringLiteral("otherFamilyTitle"), familyTitle(other(family))},
                {QStringLiteral("compositing"), compositing()}}));
    if (!window) throw std::runtime_error("DesktopWidget.qml is not a window");
    placed->window = window;

    // A placement on a screen that is gone, or off every screen, starts again
    // at the default place.
    QPoint position = placement.position;
    const bool onScreen = std::ranges::any_of(QGuiApplication::screens(), [&](QScreen* screen) {
        return (placement.screen.isEmpty() || screen->name() == placement.screen) &&
               screen->geometry().contains(position);
    });
    if (!onScreen) position = defaultPosition();
    placed->placement.position = position;
    window->setGeometry(QRect(position, familySize(family)));
    makeDesktopWidget(*window);

    placed->reloadTimer.setSingleShot(true);
    placed->reloadTimer.setTimerType(Qt::VeryCoarseTimer);
    Placed* raw = placed.get();
    connect(&placed->reloadTimer, &QTimer::timeout, this, [this, raw] { reload(*raw); });
    placed_.push_back(std::move(placed));
    reload(*raw);
    window->show();
}

void WidgetHost::reload(Placed& placed) {
    placed.configuration.provider().timeline([&](const PositionsTimeline& timeline) {
        placed.window->setProperty(
            "view", PositionsWidgetView{timeline.entries.constLast(), placed.family}.properties());
        placed.reloadAfter = timeline.reloadAfter;
    });
    const qint64 wait = Clock::now().msecsTo(placed.reloadAfter);
    placed.reloadTimer.start(int(std::clamp<qint64>(wait, minimumReloadMs, INT_MAX)));
}

void WidgetHost::save() const {
    QList<PlacedWidget> placements;
    for (const auto& placed : placed_) placements.append(placed->placement);
    WidgetPlacements::save(placements);
}

void WidgetHost::checkIdle() {
    if (placed_.empty() && !gallery_) Q_EMIT idle();
}

WidgetHost::Placed* WidgetHost::find(QObject* window) const {
    for (const auto& placed : placed_) {
        if (placed->window == window) return placed.get();
    }
    return nullptr;
}

QPoint WidgetHost::defaultPosition() const {
    // Top right of the primary screen, each new widget a little lower.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const int step = int(placed_.size() % 8) * 32;
    return {area.right() - 329 - 24, area.top() + 24 + step};
}

}  // namespace holdara::widgets
