#include "ui/window_registry.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "views/restored_geometry.h"
#include "views/x11_window.h"

namespace holdara::ui {

QString panelTitle(WindowId id) {
    if (id == WindowId::FidelityDesktop) {
        return QCoreApplication::translate("DesktopPanelWindow", "Fidelity Positions");
    }
    if (id == WindowId::PublicDesktop) {
        return QCoreApplication::translate("DesktopPanelWindow", "Public Positions");
    }
    return {};
}

namespace {

// The panel a window shows, from the identifier DesktopPanelWindow.qml gives it.
std::optional<WindowId> panelOf(const QWindow& window) {
    const QVariant id = window.property("windowId");
    if (!id.isValid()) return std::nullopt;
    return WindowId(id.toInt());
}

}  // namespace

bool closesPanelWindow(WindowId id, std::optional<WindowId> windowPanel, const QString& title) {
    if (windowPanel) return *windowPanel == id;
    const QString fallback = panelTitle(id);
    return !fallback.isEmpty() && title == fallback;
}

WindowRegistry::~WindowRegistry() {
    const auto open = windows_.values();
    windows_.clear();
    for (const QPointer<QWindow>& window : open) {
        if (!window) continue;
        window->disconnect(this);
        delete window.data();
    }
}

void WindowRegistry::add(WindowId id, Entry entry) {
    entries_.insert(id, std::move(entry));
}

void WindowRegistry::open(WindowId id) {
    open(id, Focus::take);
}

void WindowRegistry::openInBackground(WindowId id) {
    open(id, Focus::leave);
}

void WindowRegistry::show(WindowId id, QWindow& window, Focus focus) {
    // Qt maps a window with this property with a user time of 0, which tells
    // the window manager not to focus it (what focus-stealing prevention
    // does for windows that open without a user's action).
    window.setProperty("_q_showWithoutActivating", focus == Focus::leave);
    // The panels are a tray application's: out of the task bar, the pager
    // and the task switcher, like the drop-down.
    if (panelBroker(id)) views::keepOutOfTaskbar(window);
    window.show();
    // Raised in the background, a window asks for attention on some desktops.
    if (focus == Focus::leave) return;
    window.raise();
    window.requestActivate();
}

void WindowRegistry::open(WindowId id, Focus focus) {
    const auto entry = entries_.constFind(id);
    if (entry == entries_.cend()) return;
    if (entry->openExternal) {
        entry->openExternal();
        Q_EMIT opened(id);
        return;
    }
    if (QWindow* existing = window(id)) {
        show(id, *existing, focus);
        return;
    }
    QWindow* created = entry->create ? entry->create() : nullptr;
    if (!created) return;
    if (created->title().isEmpty()) created->setTitle(entry->title);
    if (entry->defaultSize.isValid() && created->width() <= 0) created->resize(entry->defaultSize);
    // Panels bring back their own places; the others open whole on a small screen.
    if (!panelBroker(id)) views::fitToScreen(*created);
    windows_.insert(id, created);
    // A closed window gives back what it holds.
    connect(created, &QWindow::visibleChanged, this, [this, id, created](bool visible) {
        if (visible) return;
        windows_.remove(id);
        created->deleteLater();
        Q_EMIT closed(id);
    });
    show(id, *created, focus);
    Q_EMIT opened(id);
}

void WindowRegistry::close(WindowId id) {
    if (QWindow* existing = window(id)) existing->close();
    if (!panelBroker(id)) return;
    for (QWindow* other : QGuiApplication::allWindows()) {
        if (other->isVisible() && closesPanelWindow(id, panelOf(*other), other->title())) {
            other->close();
        }
    }
}

bool WindowRegistry::isOpen(WindowId id) const {
    return window(id) != nullptr;
}

QWindow* WindowRegistry::window(WindowId id) const {
    return windows_.value(id).data();
}

}  // namespace holdara::ui
