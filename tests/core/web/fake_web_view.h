/*
 * Scripted WebView for engine tests: each override logs a short call name in calls and answers
 * from public fields that a test sets beforehand. Page reads and page-signal answers step through
 * their lists by counters and repeat the last entry. Loads move currentUrl and clear the refresh
 * mark unless loadKeepsDocument is set, and placement can switch to sign-in after a set number of
 * checks. Tests assert on the exact calls sequence, so the strings logged here are part of what
 * they check.
 */
#pragma once

#include <QStringList>
#include <chrono>
#include <optional>

#include <qcoro/qcorotimer.h>

#include "web/fidelity_web.h"
#include "web/web_view.h"

namespace holdara::test {

// A scripted web view: it records what the engine asks and answers from its fields.
class FakeWebView : public WebView {
public:
    QUrl currentUrl;
    WebViewPlacement where = WebViewPlacement::host;
    // After this many placement checks the view shows up in the sign-in window.
    std::optional<int> signInAfterChecks;
    QList<QByteArray> pages;  // page-read answers in order; the last one repeats
    QList<WebCookie> store;
    // Property maps that setCookie accepted, in order; rejected maps are not added.
    QList<QMap<QString, QString>> cookiesSet;
    // Log of calls by short name, such as "load /path 45000 reload", "mark" or "read"; url,
    // placement, the page-signals script, setSaving and notices are not logged here.
    QStringList calls;
    // A nonzero value keeps load suspended for that long, so a later fetch can start while an
    // earlier one is still loading.
    std::chrono::milliseconds loadDuration{0};
    // When set, load throws this error after logging the call and before currentUrl changes.
    std::optional<WebViewError> loadFailure;
    bool failClear = false;
    std::optional<SignInTexts> shownTexts;
    QList<bool> savingStates;
    QStringList notices;
    // Number of page reads so far; it indexes pages, clamped to the last entry.
    int reads = 0;
    bool loseAfterLoad = false;  // the view's process "dies" once a navigation ends
    // Answers to the page-signals script in order; the last one repeats. None: a settled page.
    QList<QByteArray> signalAnswers;
    int signalReads = 0;
    std::optional<WebViewError> extractionFailure;
    // Count returned by interruptions(); loseAfterLoad raises it by one per completed load.
    quint64 lost = 0;
    // Counts placement() calls, including the call that switches to sign-in.
    int placementChecks = 0;
    // The open document carries the mark of a refresh; a load replaces it
    // unless loads keep the old document (a navigation that changed nothing).
    bool documentMarked = false;
    bool loadKeepsDocument = false;

    QCoro::Task<void> load(QUrl url, std::chrono::milliseconds timeout,
                           CachePolicy policy) override {
        calls << QStringLiteral("load %1 %2 %3")
                     .arg(url.path())
                     .arg(timeout.count())
                     .arg(policy == CachePolicy::reloadIgnoringCache ? "reload" : "default");
        // The sleep comes before the failure, so a failing load still takes loadDuration and
        // leaves currentUrl and the mark untouched.
        if (loadDuration.count() > 0) co_await QCoro::sleepFor(loadDuration);
        if (loadFailure) throw *loadFailure;
        currentUrl = url;
        // Clearing the mark is how a real navigation shows to the engine: the signals script
        // reports readBefore only while the mark stands.
        if (!loadKeepsDocument) documentMarked = false;
        if (loseAfterLoad) ++lost;
    }
    // Unlike load, startLoad never waits, never fails, never clears the mark and never counts a
    // loss; it only logs the call and moves currentUrl.
    QCoro::Task<void> startLoad(QUrl url, std::chrono::milliseconds timeout,
                                CachePolicy policy) override {
        calls << QStringLiteral("startLoad %1 %2 %3")
                     .arg(url.path())
                     .arg(timeout.count())
                     .arg(policy == CachePolicy::reloadIgnoringCache ? "reload" : "default");
        currentUrl = url;
        co_return;
    }
    // Copies first: GCC 12 moves a member named in co_return.
    QCoro::Task<QUrl> url() override {
        QUrl copy = currentUrl;
        co_return copy;
    }
    // Dispatches on the exact script text from the shared script accessors; an unknown script logs
    // "evaluate" and answers null.
    QCoro::Task<ScriptValue> evaluate(QString script) override {
        if (script == FidelityWeb::hookScript()) {
            calls << QStringLiteral("hook");
            co_return ScriptValue{false, "null"};
        }
        if (script == FidelityWeb::markReadScript()) {
            calls << QStringLiteral("mark");
            documentMarked = true;
            co_return ScriptValue{false, "true"};
        }
        if (script == FidelityWeb::pageSignalsScript()) {
            // With answers [a, b], successive reads give a, b, b, and so on, because the index is
            // clamped to the last entry; an empty list always gives the settled page.
            QByteArray answer =
                signalAnswers.isEmpty()
                    ? settledPage()
                    : signalAnswers.at(qMin(signalReads, int(signalAnswers.size()) - 1));
            // On a marked document the key is spliced in after the opening brace, so {"href":...}
            // becomes {"readBefore":true,"href":...}; non-object answers such as null pass through
            // unchanged.
            if (documentMarked && answer.startsWith('{')) answer.insert(1, "\"readBefore\":true,");
            ++signalReads;
            co_return ScriptValue{false, answer};
        }
        if (script == FidelityWeb::pageReadScript()) {
            calls << QStringLiteral("read");
            // With no pages set, the read answers null.
            const QByteArray page =
                pages.isEmpty() ? QByteArray("null") : pages.at(qMin(reads, int(pages.size()) - 1));
            ++reads;
            // Page reads answer with the ScriptValue flag true; every other script here answers
            // with it false.
            co_return ScriptValue{true, page};
        }
        calls << QStringLiteral("evaluate");
        co_return ScriptValue{false, "null"};
    }
    QCoro::Task<ScriptValue> evaluateAsync(QString script,
                                           std::chrono::milliseconds timeout) override {
        // The extraction script logs as "extract" plus its timeout in milliseconds, for example
        // "extract 5000", so tests see the bound the engine chose.
        calls << QStringLiteral("%1 %2")
                     .arg(script == FidelityWeb::extractionScript() ? "extract" : "evaluateAsync")
                     .arg(timeout.count());
        if (extractionFailure) throw *extractionFailure;
        co_return ScriptValue{false, R"({"rows":1,"captured":1})"};
    }
    QCoro::Task<QList<WebCookie>> cookies() override {
        calls << QStringLiteral("cookies");
        QList<WebCookie> copy = store;
        co_return copy;
    }
    QCoro::Task<bool> setCookie(QMap<QString, QString> properties) override {
        calls << QStringLiteral("setCookie");
        // Like the real store: no cookie without a name and a domain.
        if (properties.value(QStringLiteral("Name")).isEmpty() ||
            properties.value(QStringLiteral("Domain")).isEmpty()) {
            co_return false;
        }
        cookiesSet.append(properties);
        co_return true;
    }
    QCoro::Task<void> clearWebsiteData() override {
        calls << QStringLiteral("clear");
        // failClear throws before the store is emptied, so the cookies stay.
        if (failClear)
            throw WebViewError(QStringLiteral("test"), 1, QStringLiteral("clear failed"));
        store.clear();
        co_return;
    }
    QCoro::Task<WebViewPlacement> placement() override {
        ++placementChecks;
        // With signInAfterChecks set to 3, the first two checks return the current placement and
        // the third and later checks return sign-in.
        if (signInAfterChecks && placementChecks >= *signInAfterChecks) {
            where = WebViewPlacement::signIn;
        }
        WebViewPlacement copy = where;
        co_return copy;
    }
    QCoro::Task<void> attachToHost() override {
        calls << QStringLiteral("attach");
        where = WebViewPlacement::host;
        co_return;
    }
    QCoro::Task<void> showSignIn(SignInTexts texts) override {
        calls << QStringLiteral("showSignIn");
        shownTexts = texts;
        co_return;
    }
    QCoro::Task<void> setSaving(bool saving) override {
        savingStates << saving;
        co_return;
    }
    QCoro::Task<void> showSignInNotice(QString notice) override {
        notices << notice;
        co_return;
    }
    QCoro::Task<void> closeSignIn() override {
        calls << QStringLiteral("closeSignIn");
        where = WebViewPlacement::host;
        co_return;
    }

    quint64 interruptions() const override { return lost; }

    // Stands in for the save button by emitting the signal the engine listens to.
    void pressSave() { Q_EMIT signInSaveRequested(); }

    // Signals of a positions page that has finished loading: complete, nothing in flight, a
    // position answer seen and 5000 ms quiet. Used whenever signalAnswers is empty.
    static QByteArray settledPage() {
        return R"({"href":"https://broker.test/ftgw/digital/portfolio/positions",)"
               R"("hasPassword":false,"complete":true,"inFlight":0,"answers":2,)"
               R"("positionAnswers":1,"quietMs":5000})";
    }
};

}  // namespace holdara::test
