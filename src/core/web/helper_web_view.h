#pragma once

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "web/helper_line_head.h"
#include "web/web_view.h"

namespace holdara {

class HelperRequest;
struct HelperLine;

// The web view of the `holdara-webview` helper process, driven over JSON lines
// on its standard input and output. The helper starts on the first request and
// is stopped once it has been idle for a while with no sign-in window open. A
// helper that crashes or stops answering fails the requests in flight with a
// clear error; the next request starts a new one.
class HelperWebView : public WebView {
    Q_OBJECT
public:
    struct Options {
        QString program;  // empty: HOLDARA_WEBVIEW, beside the executable, libexec
        std::chrono::milliseconds requestTimeout{30000};
        // A load or a script may take its own timeout; the helper gets this much
        // longer to answer.
        std::chrono::milliseconds loadGrace{15000};
        std::chrono::milliseconds idleTimeout{std::chrono::minutes(3)};
        QStringList extraEnvironment;  // NAME=value pairs added for the helper
        // The longest line read from the helper. A page decides how much its
        // capture holds; past this the helper is stopped.
        qsizetype maxLineSize{qsizetype(256) << 20};
    };

    explicit HelperWebView(WebViewConfiguration configuration, QObject* parent = nullptr);
    HelperWebView(WebViewConfiguration configuration, Options options, QObject* parent = nullptr);
    ~HelperWebView() override;

    QCoro::Task<void> load(QUrl url, std::chrono::milliseconds timeout,
                           CachePolicy policy) override;
    QCoro::Task<void> startLoad(QUrl url, std::chrono::milliseconds timeout,
                                CachePolicy policy) override;
    QCoro::Task<QUrl> url() override;
    QCoro::Task<ScriptValue> evaluate(QString script) override;
    QCoro::Task<ScriptValue> evaluateAsync(QString script,
                                           std::chrono::milliseconds timeout) override;
    QCoro::Task<QList<WebCookie>> cookies() override;
    QCoro::Task<bool> setCookie(QMap<QString, QString> properties) override;
    QCoro::Task<void> clearWebsiteData() override;
    QCoro::Task<WebViewPlacement> placement() override;
    QCoro::Task<void> attachToHost() override;
    QCoro::Task<void> showSignIn(SignInTexts texts) override;
    QCoro::Task<void> setSaving(bool saving) override;
    QCoro::Task<void> showSignInNotice(QString notice) override;
    QCoro::Task<void> closeSignIn() override;
    quint64 interruptions() const override { return interruptions_; }

    // The running helper's process id, 0 when none runs.
    qint64 processId() const;
    bool isRunning() const;

    // Where the helper program is looked for when Options::program is empty.
    static QString defaultProgram();

private:
    QCoro::Task<std::shared_ptr<HelperRequest>> request(QJsonObject message,
                                                        std::chrono::milliseconds timeout);
    QCoro::Task<void> simpleRequest(const char* op, QJsonObject fields = {});
    static ScriptValue scriptValue(const HelperRequest& reply);
    void ensureHelper();
    void handleOutput();
    // Keeps output[start, end) of the line being read, unless its head says
    // that no one waits for it.
    void keepPiece(const QByteArray& output, qsizetype start, qsizetype end);
    void dropLine(const char* reason);
    void completeLine();
    static QCoro::Task<void> handleParsedLines(QPointer<HelperWebView> self);
    void handleLine(std::shared_ptr<HelperLine> line);
    void handleExit();
    // `reason` replaces the lost-helper text for the requests it fails.
    void endProcess(std::optional<QString> reason = std::nullopt);
    void failAll(const QString& message);
    QString notStartedText() const;
    void requestDone(qint64 id);
    void updateIdleTimer();
    void stopIdleHelper();

    WebViewConfiguration configuration_;
    Options options_;
    QPointer<QProcess> process_;
    QList<QByteArray> pendingOutput_;  // the pieces of the line being read
    qsizetype pendingSize_ = 0;
    QByteArray lineHead_;  // the first bytes of the line being read
    HelperLineHead::Kind lineKind_ = HelperLineHead::Kind::undecided;
    // Requests whose answer is being read or parsed: a second answer to one
    // is dropped as it arrives.
    std::set<qint64> answering_;
    std::deque<QFuture<std::shared_ptr<HelperLine>>> parsing_;
    bool exitPending_ = false;
    qint64 nextId_ = 1;
    std::map<qint64, std::shared_ptr<HelperRequest>> inFlight_;
    QTimer idleTimer_;
    bool signInOpen_ = false;
    quint64 interruptions_ = 0;
};

}  // namespace holdara
