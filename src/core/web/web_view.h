#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "base/error.h"

namespace holdara {

// Where the one web view currently sits.
enum class WebViewPlacement { host, signIn, none };

enum class CachePolicy { protocolDefault, reloadIgnoringCache };

// A failure reported by the web engine (navigation, script, cookie store) or by
// the process that hosts it. The description is the engine's own text.
class WebViewError : public Error {
public:
    WebViewError(QString domain, int code, const QString& message)
        : Error(message), domain_(std::move(domain)), code_(code) {}

    // A wait ended because a newer navigation replaced it.
    static WebViewError cancelled();
    // A navigation that ended while the document before it was still open.
    static WebViewError notLoadedAnew();

    const QString& domain() const { return domain_; }
    int code() const { return code_; }
    // The domain and code; the text too when this program or the helper wrote
    // it. The web engine's own texts can quote a page or a cookie.
    QString logText() const override;

private:
    QString domain_;
    int code_;
};

// One cookie of the web view's store: the engine's property dictionary (every
// value as text) and the fields every cookie has.
struct WebCookie {
    QMap<QString, QString> properties;
    QString name;
    QString value;
    QString domain;
    QString path;
    bool secure = false;
};

// A script's result: a text's UTF-8 bytes, or the JSON text of any other value.
struct ScriptValue {
    bool isString = false;
    QByteArray data;
};

// The texts of the sign-in window.
struct SignInTexts {
    QString windowTitle;
    QString title;
    QString caption;
    QString save;
    QString saving;
    QString close;
    // Said when Save is pressed while the page still asks for a sign-in.
    QString signInFirst;
    bool signedIn = false;
};

// What a web view is made with: its persistent data store, its user agent and
// the script injected at document start into every frame.
struct WebViewConfiguration {
    QString dataStoreIdentifier;
    QString userAgent;
    QString userScript;
};

// The one web view the Fidelity session runs in, its hidden host window and the
// sign-in window that borrows it.
class WebView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Navigates and waits for the navigation to end; a newer navigation ends an
    // older wait with WebViewError::cancelled().
    virtual QCoro::Task<void> load(QUrl url, std::chrono::milliseconds timeout,
                                   CachePolicy policy) = 0;
    // Starts a navigation without waiting for it.
    virtual QCoro::Task<void> startLoad(QUrl url, std::chrono::milliseconds timeout,
                                        CachePolicy policy) = 0;
    virtual QCoro::Task<QUrl> url() = 0;
    // Evaluates a script in the main frame's page world.
    virtual QCoro::Task<ScriptValue> evaluate(QString script) = 0;
    // Runs a script as the body of an async function in the main frame's page
    // world and returns the value its promise settles with. Fails when the
    // script throws or rejects, or has not settled within `timeout`.
    virtual QCoro::Task<ScriptValue> evaluateAsync(QString script,
                                                   std::chrono::milliseconds timeout) = 0;
    virtual QCoro::Task<QList<WebCookie>> cookies() = 0;
    // False when the properties do not make a cookie.
    virtual QCoro::Task<bool> setCookie(QMap<QString, QString> properties) = 0;
    virtual QCoro::Task<void> clearWebsiteData() = 0;
    virtual QCoro::Task<WebViewPlacement> placement() = 0;
    virtual QCoro::Task<void> attachToHost() = 0;
    virtual QCoro::Task<void> showSignIn(SignInTexts texts) = 0;
    virtual QCoro::Task<void> setSaving(bool saving) = 0;
    // A line in the open sign-in window that says why Save did nothing.
    virtual QCoro::Task<void> showSignInNotice(QString notice) = 0;
    virtual QCoro::Task<void> closeSignIn() = 0;

    // How often the view was lost with everything it showed (its process ended
    // unexpectedly). A caller that waits between requests compares counts.
    virtual quint64 interruptions() const { return 0; }
    static WebViewError lostError();

Q_SIGNALS:
    // The user pressed Save (the window already shows itself saving).
    void signInSaveRequested();
    // The sign-in window closed, however it was closed; the view is back in its host.
    void signInClosed();
};

}  // namespace holdara
