#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "model/portfolio_snapshot.h"
#include "model/position.h"
#include "store/keyring_item.h"
#include "web/page_signals.h"
#include "web/web_view.h"

namespace holdara {

class OneShot;

// Drives the Fidelity web site in the one web view: background refreshes,
// the stored session cookies, the sign-in window and signing out. Lives on
// the main thread; every wait is a suspension, never a block.
class FidelityEngine : public QObject {
    Q_OBJECT
public:
    using Milliseconds = std::chrono::milliseconds;

    // The wait for the positions page's data ends once it has settled (see
    // PageSettleRule), and at the latest `afterLoad` after the page was loaded.
    struct Timing {
        Milliseconds afterLoad{6000};
        Milliseconds quiet{750};        // without a new answer before the data counts as in
        Milliseconds idleQuiet{150};    // the same, on a page with no timer due meanwhile
        Milliseconds signalPoll{50};    // between looks at the page while it loads
        Milliseconds extraction{5000};  // the longest the extraction script may run
        Milliseconds signInPoll{50};    // between checks for the sign-in window
        int signInChecks = 30;
        Milliseconds navigationTimeout{45000};
        Milliseconds signInLoadTimeout{60000};
    };

    using DayChangeFiller = std::function<QCoro::Task<QList<Position>>(QList<Position>)>;
    using SaveHandler = std::function<QCoro::Task<void>()>;

    struct Options {
        QUrl positionsURL;
        Timing timing;
        // Where the session cookies are kept.
        KeyringItem vault = KeyringItem::of(KeyringStore::Key::fidelityCookies);
        DayChangeFiller fillDayChanges;  // empty: the market quotes
    };

    FidelityEngine(std::unique_ptr<WebView> view, Options options, QObject* parent = nullptr);
    ~FidelityEngine() override;

    // An engine over the web session helper, against the configured site.
    static std::unique_ptr<FidelityEngine> standard();

    WebView& webView() { return *view_; }

    // Restores the session, loads the positions page anew, runs the page
    // scripts and parses what they captured on that load alone. Only an ok
    // snapshot gets its day changes filled; the cookies are saved only from a
    // signed-in page. Navigation, script, decoding and helper failures pass
    // through.
    QCoro::Task<PortfolioSnapshot> fetchPositions();
    // Saves every cookie of the web view into the keychain item; an empty
    // store never replaces a stored session.
    QCoro::Task<void> persistCookies();
    // Sets the stored cookies into the web view; failures are swallowed.
    QCoro::Task<void> restoreCookiesIfNeeded();
    // Waits for the sign-in window to hold the view, restores the session and
    // starts loading the positions page.
    QCoro::Task<void> prepareLoginPage();
    // Deletes the stored cookies and all website data. Never fails.
    QCoro::Task<void> signOut();
    // True exactly when the keychain item exists.
    QCoro::Task<bool> isLikelySignedIn();

    // Shows the sign-in window and prepares its page. When the user presses
    // Save, `onSave` runs (it reports its own failures) while the window shows
    // "Saving…"; the window then closes. While the page still asks for a
    // sign-in there is no session to save: the window stays open and says so.
    // signInSaveRequested and signInClosed tell the same to anyone listening.
    QCoro::Task<void> openSignInWindow(bool signedIn, SaveHandler onSave);

Q_SIGNALS:
    void signInSaveRequested();
    void signInClosed();

private:
    QCoro::Task<void> load(QUrl url);
    QCoro::Task<void> sleep(Milliseconds duration);
    // Loads the positions page and waits until its data has settled.
    QCoro::Task<void> loadPositionsPage(quint64 interruptions);
    // Waits until the page's data has settled, `limit` at most; fails on a
    // document that was open before this refresh.
    QCoro::Task<void> waitUntilSettled(Milliseconds limit, quint64 interruptions);
    QCoro::Task<std::optional<PageSignals>> readPageSignals(quint64 interruptions);
    QCoro::Task<void> runExtraction();
    QCoro::Task<PortfolioSnapshot> extractSnapshot(quint64 interruptions);
    // A sleep inside a refresh; fails when the view was lost meanwhile.
    QCoro::Task<void> pause(Milliseconds duration, quint64 interruptions);
    QCoro::Task<PortfolioSnapshot> extractOnce(quint64 interruptions);
    // Saves the cookies of a signed-in page inside a refresh, unless the view
    // was lost since the refresh began; failures are logged and swallowed.
    QCoro::Task<void> persistSessionOf(const PortfolioSnapshot& read, quint64 interruptions);
    QCoro::Task<QByteArray> readCapturedPage();
    QCoro::Task<void> evaluateHook();
    QCoro::Task<void> markOpenPageRead();
    QCoro::Task<void> clearPendingWebsiteData();
    static QCoro::Task<void> runSave(QPointer<FidelityEngine> self, SaveHandler handler);
    // Whether the page shown is the site's sign-in form; false when it cannot tell.
    QCoro::Task<bool> pageAsksForSignIn();

    std::unique_ptr<WebView> view_;
    Options options_;
    std::shared_ptr<OneShot> navigation_;
    SaveHandler saveHandler_;
    SignInTexts signInTexts_;
    // Set when signing out could not clear the web view's data; retried first
    // thing on the next use so an old session never survives a sign-out.
    bool websiteDataNeedsClearing_ = false;
};

}  // namespace holdara
