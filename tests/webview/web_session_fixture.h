#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>
#include <chrono>
#include <memory>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

#include "support/run_task.h"
#include "support/sim_process.h"
#include "web/fidelity_web.h"
#include "web/helper_web_view.h"

namespace holdara::test {

using namespace std::chrono_literals;

// A helper options set for tests: the built helper, short waits, no
// accessibility bus (it only slows start-up under Xvfb).
inline HelperWebView::Options helperOptions() {
    HelperWebView::Options options;
    options.program = builtProgram(QStringLiteral("src/webview/holdara-webview"));
    options.requestTimeout = 20s;
    options.extraEnvironment = {QStringLiteral("NO_AT_BRIDGE=1"), QStringLiteral("GTK_A11Y=none")};
    return options;
}

// A fresh data store of its own, so that nothing carries over between tests.
inline WebViewConfiguration freshConfiguration() {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
            QLatin1String(FidelityWeb::userAgent), FidelityWeb::hookScript()};
}

inline QCoro::Task<QByteArray> evaluateText(WebView& view, QString script) {
    ScriptValue value = co_await view.evaluate(std::move(script));
    co_return value.data;
}

// Evaluates `expression` until it is true, up to `limit`.
inline QCoro::Task<bool> waitUntil(WebView& view, QString expression,
                                   std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        ScriptValue value = co_await view.evaluate(QStringLiteral("!!(%1)").arg(expression));
        if (value.data == "true") co_return true;
        co_await QCoro::sleepFor(100ms);
    }
    co_return false;
}

inline QCoro::Task<QByteArray> httpGet(QUrl url) {
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    co_await qCoro(reply.get()).waitForFinished();
    QByteArray body = reply->readAll();
    co_return body;
}

// Signs in on the simulated site's own form, in whatever window shows the view.
inline QCoro::Task<bool> signInOnSite(WebView& view, QUrl siteBase) {
    co_await view.load(FidelityWeb::positionsURL(siteBase), 20s, CachePolicy::protocolDefault);
    // (GCC 12 mishandles co_await inside conditions: every result goes to a local first.)
    const bool formShown =
        co_await waitUntil(view, QStringLiteral("document.getElementById('login')"));
    if (!formShown) co_return false;
    co_await view.evaluate(
        QStringLiteral("document.getElementById('username').value = 'sim-user';"
                       "document.getElementById('password').value = 'sim-pass';"
                       "document.getElementById('login').submit(); true"));
    const bool arrived = co_await waitUntil(
        view, QStringLiteral("location.pathname === '/ftgw/digital/portfolio/positions' && "
                             "document.readyState === 'complete'"));
    co_return arrived;
}

}  // namespace holdara::test
