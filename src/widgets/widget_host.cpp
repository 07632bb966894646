/*
 * Hosts the placed desktop widgets, one QML window each, and the gallery that adds them. start()
 * queues the saved placements and creates one window per event-loop turn. Every reload gives its
 * widgets a new read number, reads each broker's snapshot and settings once off the GUI thread,
 * then shows the result one widget per turn, and only on widgets still waiting for that same read.
 * Bus reload requests are coalesced through requestGap_. A privacy mode announced with a request
 * overrides the stored one for reads begun before it. Each change of placement is saved, and idle
 * is emitted once no widget and no gallery remains.
 */
#include "widgets/widget_host.h"

#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <utility>

#include "base/clock.h"
#include "base/error.h"
#include "base/widget_bus.h"
#include "views/compositor.h"
#include "views/qml_object.h"
#include "views/restored_geometry.h"
#include "views/view_metrics.h"
#include "widgets/desktop_window_hints.h"
#include "widgets/positions_widget_view.h"
#include "widgets/widget_engine.h"
#include "widgets/widget_gallery_entry.h"
#include "widgets/widgets_log.h"

namespace holdara::widgets {

// The build fails unless WidgetBus::hostInterface equals this exact name, which keeps the
// interface name on the bus fixed.
static_assert(std::string_view(WidgetBus::hostInterface) == "com.zelmor.Holdara.WidgetHost");

// Everything the host keeps for one placed widget. It lives in placed_ behind a unique_ptr, so the
// raw pointers captured by its timer and by lookups stay valid until it is erased.
struct WidgetHost::Placed {
    PlacedWidget placement;
    WidgetConfiguration configuration;
    WidgetFamily family;
    // Becomes null once the window is destroyed, for example after remove's deleteLater, so a
    // pending read can tell that its widget is gone.
    QPointer<QQuickWindow> window;
    // Owned by the window, which shows it.
    WidgetFamilyChoice* familyChoice = nullptr;
    // Owned by the window, so that it lives as long as the views that show it.
    views::BrokerPresentation* presentation = nullptr;
    // Single-shot timer, armed by show() for the timeline's reload time.
    QTimer reloadTimer;
    QDateTime reloadAfter;
    // The latest read of its timeline it waits for.
    quint64 read = 0;
};

namespace {

const QUrl desktopWidgetSource(QStringLiteral("qrc:/Holdara/Widgets/qml/DesktopWidget.qml"));
const QUrl gallerySource(QStringLiteral("qrc:/Holdara/Widgets/qml/WidgetGallery.qml"));

// What one read off the host's thread brings for the widgets of a broker.
struct StoredRead {
    PositionsTimeline timeline;
    StoredWidgetSettings settings;
};

// Off screen Qt offers an X11 interface without a connection: only the xcb
// platform has a compositor to ask.
bool compositing() {
    // Any platform other than xcb counts as compositing; on xcb the answer depends on whether a
    // compositor is running. The result reaches QML as the window's "compositing" property.
    return QGuiApplication::platformName() != QLatin1String("xcb") || views::compositorRunning();
}

}  // namespace

// The engine is prepared before any window is created, since the graphics API has to be chosen
// before the first window exists. requestGap_ opens a pause after each full reload, during which
// further requests only set requestWaiting_.
WidgetHost::WidgetHost(QObject* parent) : QObject(parent) {
    prepareWidgetEngine(engine_);
    requestGap_.setSingleShot(true);
    requestGap_.setInterval(reloadRequestGapMs);
    connect(&requestGap_, &QTimer::timeout, this, [this] {
        // std::exchange clears the flag and returns its old value, so one pause leads to at most
        // one deferred full reload, however many requests came in during it.
        if (std::exchange(requestWaiting_, false)) reloadEveryWidget();
    });
}

// Each window owns its presentation and family choice, so deleting the window frees them; deleting
// a window already gone deletes a null pointer, which does nothing.
WidgetHost::~WidgetHost() {
    for (const auto& placed : placed_) delete placed->window;
    delete gallery_;
}

// Returns false only when the session bus refuses the host service name. Without any bus it
// returns true, and the host runs without reload requests.
bool WidgetHost::claimSessionName() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcWidgets) << "No session bus: no reloads from the application, no other host seen";
        return true;
    }
    if (!bus.registerService(QLatin1String(WidgetBus::hostService))) return false;
    bus.registerObject(QLatin1String(WidgetBus::hostPath), this,
                       QDBusConnection::ExportScriptableSlots);
    return true;
}

// The empty service string matches the reload signal from any sender on the session bus.
void WidgetHost::listenForReloads() {
    // Any program of the session may ask; a reload only reads the stored files again.
    QDBusConnection::sessionBus().connect(
        QString(), QLatin1String(WidgetBus::reloadPath), QLatin1String(WidgetBus::reloadInterface),
        QLatin1String(WidgetBus::reloadSignal), this, SLOT(reloadRequested(QDBusMessage)));
}

// Placements of unknown kind or family are dropped here, and since save() writes only placed and
// waiting widgets, the next save removes them from the file. The family check also guarantees the
// dereference in place().
void WidgetHost::start() {
    for (const PlacedWidget& placement : WidgetPlacements::load()) {
        const auto configuration = WidgetCatalog::widget(placement.kind);
        if (configuration && familyFromName(placement.family)) {
            waiting_.emplace_back(placement, *configuration);
        } else {
            qCDebug(lcWidgets) << "Left out a placed widget of unknown kind or family";
        }
    }
    placeWaiting();
}

// Places one queued widget, then schedules itself with a zero timer, so each window is created in
// its own turn of the event loop.
void WidgetHost::placeWaiting() {
    if (waiting_.empty()) return;
    // The front is moved out before pop_front destroys it.
    const auto [placement, configuration] = std::move(waiting_.front());
    waiting_.pop_front();
    place(placement, configuration);
    if (!waiting_.empty()) QTimer::singleShot(0, this, &WidgetHost::placeWaiting);
}

// These index accessors go through at(), so an index past the placed widgets throws
// std::out_of_range.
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

// An unknown kind places nothing and saves nothing. The new widget's default position depends on
// how many widgets are already placed.
void WidgetHost::add(const QString& kind, WidgetFamily family) {
    const auto configuration = WidgetCatalog::widget(kind);
    if (!configuration) return;
    place({kind, familyName(family), defaultPosition(), {}}, *configuration);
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
    // Removing the last widget while no gallery is open emits idle.
    checkIdle();
}

// The window is resized and the choice is set first, so QML shows the new row limit. The reload
// then redraws the content for the new family, and the new family is saved.
void WidgetHost::setFamily(QObject* window, WidgetFamily family) {
    Placed* placed = find(window);
    if (!placed) return;
    placed->family = family;
    placed->placement.family = familyName(family);
    placed->window->resize(familySize(family));
    placed->familyChoice->set(family);
    reload(*placed);
    save();
}

// Records the window's position and screen name; a window without a screen saves an empty name,
// which place() later accepts on any screen.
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

// A second call reuses the gallery already shown and only raises and activates it. The entries are
// made without a parent, so they can be deleted if creating the gallery fails.
void WidgetHost::showGallery() {
    if (!gallery_) {
        const QList<QObject*> entries = WidgetGalleryEntry::all(nullptr);
        gallery_ =
            views::createQmlObject(engine_, gallerySource,
                                   {{QStringLiteral("host"), QVariant::fromValue(this)},
                                    {QStringLiteral("widgets"), QVariant::fromValue(entries)}},
                                   lcWidgets());
        if (!gallery_) {
            qDeleteAll(entries);
            return;
        }
        // The entries go with the gallery that shows them.
        for (QObject* entry : entries) entry->setParent(gallery_);
        if (auto* window = qobject_cast<QWindow*>(gallery_.data())) views::fitToScreen(*window);
    }
    if (auto* window = qobject_cast<QWindow*>(gallery_.data())) {
        window->show();
        window->raise();
        window->requestActivate();
    }
}

// deleteLater, because the gallery's own QML calls this. Clearing the pointer first lets checkIdle
// see that no gallery is left.
void WidgetHost::galleryClosed() {
    if (gallery_) gallery_->deleteLater();
    gallery_ = nullptr;
    checkIdle();
}

// An optional first argument carries a privacy mode as text and is applied at once to every
// presentation. reads_ is noted so that reads begun before the announcement, which may still hold
// the old stored mode, show the announced one: with reads_ at 5, a read numbered 5 that completes
// later uses the announced privacy, while read 6 and later use what they read from the stored
// settings.
void WidgetHost::reloadRequested(const QDBusMessage& request) {
    const QList<QVariant> arguments = request.arguments();
    const auto privacy =
        arguments.isEmpty() ? std::nullopt : privacyModeFromRaw(arguments.constFirst().toString());
    if (privacy) {
        announcedPrivacy_ = privacy;
        readsBeforeAnnouncement_ = reads_;
        for (const auto& placed : placed_) {
            views::DisplayOptions display = placed->presentation->display();
            display.privacy = *privacy;
            placed->presentation->setDisplay(display);
        }
    }
    reloadAllTimelines();
}

// While a pause from requestGap_ is running, a request is only remembered; the timer's timeout
// then runs it.
void WidgetHost::reloadAllTimelines() {
    if (requestGap_.isActive()) {
        requestWaiting_ = true;
        return;
    }
    reloadEveryWidget();
}

// requestedReloads_ counts the full reloads actually run, not the requests received. Each one
// starts a new pause.
void WidgetHost::reloadEveryWidget() {
    ++requestedReloads_;
    std::vector<Placed*> widgets;
    for (const auto& placed : placed_) widgets.push_back(placed.get());
    reload(widgets);
    requestGap_.start();
}

// The family must parse, which both start() and add() ensure. The presentation and family choice
// stay in unique_ptrs until the window exists, so they are freed if it cannot be created, and are
// then handed to the window as their parent.
void WidgetHost::place(const PlacedWidget& placement, const WidgetConfiguration& configuration) {
    const WidgetFamily family = *familyFromName(placement.family);
    auto placed = std::make_unique<Placed>();
    placed->placement = placement;
    placed->configuration = configuration;
    placed->family = family;
    auto presentation = std::make_unique<views::BrokerPresentation>(configuration.broker);
    auto familyChoice = std::make_unique<WidgetFamilyChoice>(family);
    auto* window = views::createQml<QQuickWindow>(
        engine_, desktopWidgetSource,
        {{QStringLiteral("host"), QVariant::fromValue(this)},
         {QStringLiteral("presentation"), QVariant::fromValue(presentation.get())},
         {QStringLiteral("family"), QVariant::fromValue(familyChoice.get())},
         {QStringLiteral("title"), configuration.displayName},
         {QStringLiteral("compositing"), compositing()}},
        lcWidgets());
    // Without its views a widget cannot be shown; the reason is logged.
    if (!window) return;
    placed->window = window;
    presentation->setParent(window);
    placed->presentation = presentation.release();
    familyChoice->setParent(window);
    placed->familyChoice = familyChoice.release();

    // A placement is kept within its screen; one on a screen that is gone, or
    // off every screen, starts again at the default place.
    QList<QRect> areas;
    // An empty screen name lets every screen's available area count; a name that matches no screen
    // leaves the list empty, and the default position is used.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (placement.screen.isEmpty() || screen->name() == placement.screen) {
            areas.append(screen->availableGeometry());
        }
    }
    const QRect geometry =
        views::clampRestoredGeometry(QRect(placement.position, familySize(family)), areas)
            .value_or(QRect(defaultPosition(), familySize(family)));
    // The placement keeps the clamped position, so the next save stores where the widget really
    // is.
    placed->placement.position = geometry.topLeft();
    window->setGeometry(geometry);
    // Hints are set before the first show, as makeDesktopWidget requires.
    makeDesktopWidget(*window);

    placed->reloadTimer.setSingleShot(true);
    // Reloads are minutes apart, so a coarse timer is accurate enough.
    placed->reloadTimer.setTimerType(Qt::VeryCoarseTimer);
    Placed* raw = placed.get();
    // `raw` stays valid as long as the timer, because the timer is a member of the same Placed and
    // its connection ends when the timer is destroyed.
    connect(&placed->reloadTimer, &QTimer::timeout, this, [this, raw] { reload(*raw); });
    placed_.push_back(std::move(placed));
    // The first read is started before the window is shown; its content arrives in a later turn of
    // the event loop.
    reload(*raw);
    window->show();
}

void WidgetHost::reload(Placed& placed) {
    reload(std::vector<Placed*>{&placed});
}

// One read number covers the whole batch, and the widgets are grouped by broker so each broker is
// read only once: for example, two Fidelity widgets and one Public widget lead to two background
// reads, both numbered the same.
void WidgetHost::reload(const std::vector<Placed*>& widgets) {
    const quint64 read = ++reads_;
    std::map<BrokerKind, QList<QPointer<QQuickWindow>>> readers;
    for (Placed* placed : widgets) {
        placed->read = read;
        readers[placed->configuration.broker].append(placed->window);
    }
    for (const auto& [broker, windows] : readers) {
        // A stored snapshot may hold thousands of positions: it is read and
        // decoded off this thread, once for every widget of its broker.
        // The shared settings file holds each snapshot's copy: it is read there too.
        QtConcurrent::run([provider = PositionsProvider(broker)] {
            // The settings are read in the worker together with the snapshot, since the shared
            // settings file also holds each snapshot's copy.
            StoredRead stored{{}, storedWidgetSettings()};
            provider.timeline(
                [&stored](const PositionsTimeline& timeline) { stored.timeline = timeline; });
            return stored;
        }).then(this, [this, read, windows](const StoredRead& stored) {
            // One widget per turn of the event loop: painting goes on in between.
            for (const QPointer<QQuickWindow>& window : windows) {
                QMetaObject::invokeMethod(
                    this,
                    [this, read, window, stored] {
                        // A destroyed window has a null QPointer and is skipped before any lookup.
                        Placed* placed = window ? find(window) : nullptr;
                        // A widget gone, or one that asked again since, skips this read.
                        if (placed && placed->read == read) {
                            show(*placed, read, stored.timeline, stored.settings);
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
    }
}

// `settings` is taken by value, so overriding its privacy does not affect the copy shared by the
// other widgets of the same read.
void WidgetHost::show(Placed& placed, quint64 read, const PositionsTimeline& timeline,
                      StoredWidgetSettings settings) {
    if (announcedPrivacy_ && read <= readsBeforeAnnouncement_) {
        settings.display.privacy = *announcedPrivacy_;
    }
    // The provider's timeline always holds one entry, and the last entry is shown.
    PositionsWidgetView{timeline.entries.constLast(), placed.family}.showOn(
        *placed.window, *placed.presentation, settings);
    placed.reloadAfter = timeline.reloadAfter;
    const qint64 wait = Clock::now().msecsTo(placed.reloadAfter);
    // The wait is clamped so the timer's int interval stays valid: a reload time 30 s ahead gives
    // 30000 ms, one already past gives minimumReloadMs, and one beyond INT_MAX milliseconds is
    // capped.
    placed.reloadTimer.start(int(std::clamp<qint64>(wait, minimumReloadMs, INT_MAX)));
}

void WidgetHost::save() const {
    QList<PlacedWidget> placements;
    for (const auto& placed : placed_) placements.append(placed->placement);
    // Widgets still queued are saved too, so a save made while they are being placed keeps them in
    // the file.
    for (const auto& [placement, configuration] : waiting_) placements.append(placement);
    try {
        WidgetPlacements::save(placements);
    } catch (const Error& e) {
        // The widgets stay on screen; the file keeps the placements saved before.
        qCWarning(lcWidgets).noquote() << "The placed widgets were not saved:" << e.logText();
    }
}

// Emitted on every call that finds the host empty, not just the first.
void WidgetHost::checkIdle() {
    if (placed_.empty() && waiting_.empty() && !gallery_) Q_EMIT idle();
}

WidgetHost::Placed* WidgetHost::find(QObject* window) const {
    for (const auto& placed : placed_) {
        if (placed->window == window) return placed.get();
    }
    return nullptr;
}

QPoint WidgetHost::defaultPosition() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a fixed 1280×1024 area stands in.
    return newWidgetPosition(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024),
                             placed_.size());
}

// The offset repeats every 8 widgets. For a 1920×1080 area at the origin with 9 widgets placed,
// step is (9 % 8) × 32 = 32, so y is 0 + 24 + 32 = 56, and x is 959 minus half a medium widget's
// width.
QPoint WidgetHost::newWidgetPosition(const QRect& area, qsizetype placed) {
    // Between the panels' corners (Fidelity's top left, Public's top right),
    // each new widget a little lower than the one before.
    const int step = int(placed % 8) * 32;
    return {area.center().x() - views::mediumWidgetSize.width() / 2, area.top() + 24 + step};
}

}  // namespace holdara::widgets
