#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWindow>
#include <functional>

#include "ui/installed_singleton.h"
#include "ui/window_id.h"

namespace holdara::ui {

// The application's windows by identifier: each is opened at most once;
// opening an open one brings it forward.
class WindowRegistry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Windows)
    QML_SINGLETON

public:
    struct Entry {
        QString title;
        QSize defaultSize;
        // Makes the window; the registry shows it and owns it from then on.
        std::function<QWindow*()> create;
        // For a window another process shows (the web helper's sign-in):
        // opens or raises it instead of `create`.
        std::function<void()> openExternal;
    };

    // Not default-constructible, so that QML takes the installed registry
    // from create() rather than making one of its own.
    explicit WindowRegistry(QObject* parent) : QObject(parent) {}
    // The windows still open go with the registry.
    ~WindowRegistry() override;

    static void install(WindowRegistry* registry) {
        InstalledSingleton<WindowRegistry>::install(registry);
    }
    static WindowRegistry* create(QQmlEngine* qml, QJSEngine* js) {
        return InstalledSingleton<WindowRegistry>::create(qml, js);
    }

    void add(WindowId id, Entry entry);
    bool has(WindowId id) const { return entries_.contains(id); }

    // Opens the window, or raises it when it is open.
    Q_INVOKABLE void open(holdara::ui::WindowIds::WindowId id);
    // As open(), for a window the application opens on its own: the window
    // manager is asked not to give it the focus, so the window the user works
    // in keeps it. A click on the window focuses it as usual.
    void openInBackground(WindowId id);
    // Closes the window when it is open; a panel's close also catches a
    // window of the application that shows it without being registered.
    Q_INVOKABLE void close(holdara::ui::WindowIds::WindowId id);
    Q_INVOKABLE bool isOpen(holdara::ui::WindowIds::WindowId id) const;
    QWindow* window(WindowId id) const;

Q_SIGNALS:
    void opened(holdara::ui::WindowIds::WindowId id);
    void closed(holdara::ui::WindowIds::WindowId id);

private:
    enum class Focus { take, leave };
    void open(WindowId id, Focus focus);
    static void show(WindowId id, QWindow& window, Focus focus);

    QHash<WindowId, Entry> entries_;
    QHash<WindowId, QPointer<QWindow>> windows_;
};

// The title DesktopPanelWindow.qml gives a panel, translated the same way;
// empty for the other windows.
QString panelTitle(WindowId id);

// Whether closing the panel `id` closes a window with this panel identifier
// (none when it has not been given one) and title: the identifier decides
// when it is set; only a window without one falls back to its panel title.
bool closesPanelWindow(WindowId id, std::optional<WindowId> windowPanel, const QString& title);

}  // namespace holdara::ui
