#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWindow>
#include <functional>

namespace holdara::ui {

// The application's windows by identifier ("main", "fidelity-login",
// "fidelity-desktop", "public-desktop"): each is opened at most once;
// opening an open one brings it forward. Each view registers its own scene.
class WindowRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the window registry")

public:
    struct Scene {
        QString title;
        QSize defaultSize;
        // Makes the window; the registry shows it and owns it from then on.
        std::function<QWindow*()> create;
        // For a window another process shows (the web helper's sign-in):
        // opens or raises it instead of `create`.
        std::function<void()> openExternal;
    };

    using QObject::QObject;
    // The windows still open go with the registry.
    ~WindowRegistry() override;

    void add(const QString& id, Scene scene);
    bool has(const QString& id) const { return scenes_.contains(id); }

    // Opens the window, or raises it when it is open.
    Q_INVOKABLE void open(const QString& id);
    // Closes the window when it is open.
    Q_INVOKABLE void close(const QString& id);
    Q_INVOKABLE bool isOpen(const QString& id) const;
    QWindow* window(const QString& id) const;

Q_SIGNALS:
    void opened(const QString& id);
    void closed(const QString& id);

private:
    QHash<QString, Scene> scenes_;
    QHash<QString, QPointer<QWindow>> windows_;
};

}  // namespace holdara::ui
