#include "ui/window_registry.h"

namespace holdara::ui {

WindowRegistry::~WindowRegistry() {
    const auto open = windows_.values();
    windows_.clear();
    for (const QPointer<QWindow>& window : open) {
        if (!window) continue;
        window->disconnect(this);
        delete window.data();
    }
}

void WindowRegistry::add(const QString& id, Scene scene) {
    scenes_.insert(id, std::move(scene));
}

void WindowRegistry::open(const QString& id) {
    const auto scene = scenes_.constFind(id);
    if (scene == scenes_.cend()) return;
    if (scene->openExternal) {
        scene->openExternal();
        Q_EMIT opened(id);
        return;
    }
    if (QWindow* existing = window(id)) {
        existing->show();
        existing->raise();
        existing->requestActivate();
        return;
    }
    QWindow* created = scene->create ? scene->create() : nullptr;
    if (!created) return;
    if (created->title().isEmpty()) created->setTitle(scene->title);
    if (scene->defaultSize.isValid() && created->width() <= 0) created->resize(scene->defaultSize);
    windows_.insert(id, created);
    // A closed window gives back what it holds.
    connect(created, &QWindow::visibleChanged, this, [this, id, created](bool visible) {
        if (visible) return;
        windows_.remove(id);
        created->deleteLater();
        Q_EMIT closed(id);
    });
    created->show();
    created->raise();
    created->requestActivate();
    Q_EMIT opened(id);
}

void WindowRegistry::close(const QString& id) {
    if (QWindow* existing = window(id)) existing->close();
}

bool WindowRegistry::isOpen(const QString& id) const {
    return window(id) != nullptr;
}

QWindow* WindowRegistry::window(const QString& id) const {
    return windows_.value(id).data();
}

}  // namespace holdara::ui
