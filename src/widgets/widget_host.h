#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDBusMessage>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "store/widget_placements.h"
#include "views/paced_incubator.h"
#include "widgets/stored_display_options.h"
#include "widgets/widget_catalog.h"

class QQuickWindow;

namespace holdara::widgets {

// The desktop's widget host: shows every placed widget in a desktop window,
// asks its provider for a timeline, asks again at the timeline's reload date
// and at once when the application signals a reload, and keeps the
// placements in its own settings file. It never fetches anything. Its views
// reach it as a typed object. Timelines are read on worker threads, once per
// broker for all its widgets, and the widgets' lines are built a few at a
// time: however large the stored holdings, the host's thread stays free.
class WidgetHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The widget program has one host")
    // The same name as WidgetBus::hostInterface, which the class information cannot refer to.
    Q_CLASSINFO("D-Bus Interface", "com.zelmor.Holdara.WidgetHost")

public:
    // However short the shared interval, a widget is not redrawn more often.
    static constexpr int minimumReloadMs = 60 * 1000;
    // Any program of the session may ask for reloads: however many come, the
    // widgets reload at most once in this time (the last request is kept).
    static constexpr int reloadRequestGapMs = 1000;

    explicit WidgetHost(QObject* parent = nullptr);
    ~WidgetHost() override;

    // Where a new widget goes on a screen of `area` with `placed` widgets:
    // clear of where the desktop panels open by default.
    static QPoint newWidgetPosition(const QRect& area, qsizetype placed);

    // Takes the session's host name and offers ShowGallery on the bus; false
    // when another host has the name. Without a session bus it returns true.
    bool claimSessionName();
    // Reloads every timeline when the application sends ReloadAllTimelines.
    void listenForReloads();
    // Shows the placed widgets from the settings file: the first at once, each
    // other one in a later turn of the event loop (a window with its views
    // takes milliseconds to make; a desktop full of them would hold the host up).
    void start();
    // Whether placed widgets from the settings file are still to be shown.
    bool placing() const { return !waiting_.empty(); }

    qsizetype count() const { return placed_.size(); }
    QQuickWindow* window(qsizetype index) const;
    const PlacedWidget& placement(qsizetype index) const;
    // When widget `index` asks its provider again unless a reload comes first.
    QDateTime nextReload(qsizetype index) const;
    // How long its reload timer waits, in milliseconds.
    int reloadInterval(qsizetype index) const;
    // How many times every widget was reloaded on request.
    quint64 requestedReloads() const { return requestedReloads_; }
    bool isGalleryOpen() const { return gallery_ != nullptr; }
    QObject* gallery() const { return gallery_; }

    // Called by the views.
    Q_INVOKABLE void add(const QString& kind, holdara::widgets::WidgetFamily family);
    Q_INVOKABLE void remove(QObject* window);
    Q_INVOKABLE void setFamily(QObject* window, holdara::widgets::WidgetFamily family);
    Q_INVOKABLE void moved(QObject* window);
    // The pointer on the screen, as the display reports it now: a widget being
    // dragged moves under it, so coordinates relative to the widget lag behind.
    Q_INVOKABLE QPoint cursorPosition() const;
    Q_INVOKABLE void showGallery();
    Q_INVOKABLE void galleryClosed();

public Q_SLOTS:
    void reloadAllTimelines();
    // The reload signal; one that names the privacy level applies it to the
    // widgets at once, before their files are read again.
    void reloadRequested(const QDBusMessage& request);
    Q_SCRIPTABLE void ShowGallery() { showGallery(); }

Q_SIGNALS:
    // No widget is placed and the gallery is closed: nothing left to show.
    void idle();

private:
    struct Placed;

    void place(const PlacedWidget& placement, const WidgetConfiguration& configuration);
    void placeWaiting();
    void reload(Placed& placed);
    void reload(const std::vector<Placed*>& widgets);
    void show(Placed& placed, quint64 read, const PositionsTimeline& timeline,
              StoredWidgetSettings settings);
    void reloadEveryWidget();
    void save() const;
    void checkIdle();
    Placed* find(QObject* window) const;
    QPoint defaultPosition() const;

    QQmlEngine engine_;
    views::PacedIncubator incubator_{engine_};
    std::vector<std::unique_ptr<Placed>> placed_;
    // Stored placements not shown yet, in their order.
    std::deque<std::pair<PlacedWidget, WidgetConfiguration>> waiting_;
    QPointer<QObject> gallery_;
    QTimer requestGap_;
    bool requestWaiting_ = false;
    quint64 requestedReloads_ = 0;
    // Counts the reads asked for: a widget shows only the latest one it asked.
    quint64 reads_ = 0;
    // The level the last signal carried, and the reads begun before it: those
    // may have read the setting before the application stored the new one.
    std::optional<PrivacyMode> announcedPrivacy_;
    quint64 readsBeforeAnnouncement_ = 0;
};

}  // namespace holdara::widgets
