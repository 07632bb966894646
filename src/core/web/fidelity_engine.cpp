#include "web/fidelity_engine.h"

#include <exception>
#include <string_view>
#include <utility>

#include <qcoro/qcorotimer.h>

#include "base/failure_text.h"
#include "base/off_thread.h"
#include "base/one_shot.h"
#include "fidelity/captured_page.h"
#include "fidelity/fidelity_capture_parser.h"
#include "json/outside_json.h"
#include "quotes/market_quotes.h"
#include "web/cookie_record.h"
#include "web/fidelity_web.h"
#include "web/helper_web_view.h"
#include "web/page_settle.h"
#include "web/web_log.h"

namespace holdara {

namespace {

// Inside a catch block: which step failed, and why.
void logFailedStep(const char* step) {
    qCDebug(lcWeb).noquote() << step << "failed:" << currentFailureLogText();
}

QCoro::Task<void> followNavigation(WebView* view, QUrl url, std::chrono::milliseconds timeout,
                                   std::shared_ptr<OneShot> wait) {
    try {
        co_await view->load(url, timeout, CachePolicy::reloadIgnoringCache);
        wait->succeed();
    } catch (...) {
        // Logged here too: a wait that a newer navigation ended has no one left to tell.
        logFailedStep("Loading a page");
        wait->fail(std::current_exception());
    }
}

// Decoding and the walks run on a worker thread: a page can carry many
// megabytes of captured answers.
QCoro::Task<PortfolioSnapshot> parseOffThread(QByteArray bytes) {
    auto parse = [bytes = std::move(bytes)] {
        try {
            const CapturedPage page =
                CapturedPage::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
            return FidelityCaptureParser::snapshot(page);
        } catch (...) {
            logFailedStep("Reading the captured page");
            throw;
        }
    };
    auto parsing = offThread(std::move(parse));
    co_return co_await parsing;
}

// The extraction script's result, {"rows":N,"captured":M}; -1 for a count it lacks.
std::pair<qint64, qint64> extractionCounts(const QByteArray& value) {
    simdjson::dom::parser parser;
    json::Element root;
    qint64 rows = -1;
    qint64 captured = -1;
    if (value.size() > 1024 ||
        json::parseOutside(parser, std::string_view(value.constData(), size_t(value.size())))
            .get(root)) {
        return {rows, captured};
    }
    int64_t number = 0;
    if (!root["rows"].get_int64().get(number)) rows = number;
    if (!root["captured"].get_int64().get(number)) captured = number;
    return {rows, captured};
}

const char* stateName(PageSettleState state) {
    switch (state) {
        case PageSettleState::loading:
            return "still loading";
        case PageSettleState::settled:
            return "settled";
        case PageSettleState::signIn:
            return "the sign-in page";
        case PageSettleState::timedOut:
            return "not settled in time";
    }
    return "";
}

}  // namespace

FidelityEngine::FidelityEngine(std::unique_ptr<WebView> view, Options options, QObject* parent)
    : QObject(parent), view_(std::move(view)), options_(std::move(options)) {
    if (!options_.fillDayChanges) {
        options_.fillDayChanges = [](QList<Position> positions) {
            return MarketQuotes::fillDayChanges(std::move(positions));
        };
    }
    connect(view_.get(), &WebView::signInClosed, this, &FidelityEngine::signInClosed);
    connect(view_.get(), &WebView::signInSaveRequested, this, [this] {
        Q_EMIT signInSaveRequested();
        if (saveHandler_) runSave(this, saveHandler_);
    });
}

FidelityEngine::~FidelityEngine() = default;

std::unique_ptr<FidelityEngine> FidelityEngine::standard() {
    Options options;
    options.positionsURL = FidelityWeb::positionsURL();
    return std::make_unique<FidelityEngine>(
        std::make_unique<HelperWebView>(FidelityWeb::makeConfiguration()), std::move(options));
}

QCoro::Task<void> FidelityEngine::sleep(Milliseconds duration) {
    co_await QCoro::sleepFor(duration);
}

QCoro::Task<void> FidelityEngine::load(QUrl url) {
    if (navigation_) {
        std::exchange(navigation_, nullptr)
            ->fail(std::make_exception_ptr(WebViewError::cancelled()));
    }
    // The one awaited navigation: ended by the navigation itself or, earlier, by
    // a newer navigation that cancels it.
    auto wait = std::make_shared<OneShot>();
    navigation_ = wait;
    followNavigation(view_.get(), url, options_.timing.navigationTimeout, wait);
    try {
        co_await *wait;
    } catch (...) {
        logFailedStep("Waiting for the navigation");
        if (navigation_ == wait) navigation_.reset();
        throw;
    }
    if (navigation_ == wait) navigation_.reset();
}

QCoro::Task<void> FidelityEngine::evaluateHook() {
    try {
        co_await view_->evaluate(FidelityWeb::hookScript());
    } catch (...) {
        logFailedStep("Injecting the capture hook");
        // The same hook runs at document start in every frame; this only covers
        // a page opened before, and the page read reports a page that captured nothing.
    }
}

QCoro::Task<void> FidelityEngine::clearPendingWebsiteData() {
    if (!websiteDataNeedsClearing_) co_return;
    co_await view_->clearWebsiteData();
    websiteDataNeedsClearing_ = false;
}

QCoro::Task<void> FidelityEngine::pause(Milliseconds duration, quint64 interruptions) {
    co_await sleep(duration);
    // The page this refresh worked on is gone with the process that showed it.
    if (view_->interruptions() != interruptions) throw WebView::lostError();
}

QCoro::Task<PortfolioSnapshot> FidelityEngine::fetchPositions() {
    const quint64 interruptions = view_->interruptions();
    co_await clearPendingWebsiteData();
    const WebViewPlacement where = co_await view_->placement();
    if (where == WebViewPlacement::none) co_await view_->attachToHost();
    co_await restoreCookiesIfNeeded();
    co_await markOpenPageRead();
    co_await loadPositionsPage(interruptions);
    PortfolioSnapshot snapshot = co_await extractSnapshot(interruptions);
    co_return snapshot;
}

QCoro::Task<void> FidelityEngine::markOpenPageRead() {
    try {
        co_await view_->evaluate(FidelityWeb::markReadScript());
    } catch (...) {
        logFailedStep("Marking the open page");
        // No page, or none that answers: nothing of it can be read after the load.
    }
}

// A page already open is never read again: what it captured came on an
// earlier load, perhaps of another session, so each refresh loads it anew.
QCoro::Task<void> FidelityEngine::loadPositionsPage(quint64 interruptions) {
    co_await load(options_.positionsURL);
    co_await waitUntilSettled(options_.timing.afterLoad, interruptions);
}

QCoro::Task<void> FidelityEngine::waitUntilSettled(Milliseconds limit, quint64 interruptions) {
    using Clock = std::chrono::steady_clock;
    const PageSettleRule rule{options_.timing.quiet, limit, options_.timing.idleQuiet};
    const Clock::time_point start = Clock::now();
    for (;;) {
        // A page that cannot be asked counts as one still loading.
        const PageSignals page = (co_await readPageSignals(interruptions)).value_or(PageSignals{});
        // The page this refresh waits for is gone with the process that showed it.
        if (view_->interruptions() != interruptions) throw WebView::lostError();
        if (page.openedBefore) throw WebViewError::notLoadedAnew();
        const auto elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
        const PageSettleState state = rule(page, elapsed);
        if (state != PageSettleState::loading) {
            qCDebug(lcWeb) << "The positions page is" << stateName(state) << "after"
                           << elapsed.count() << "ms," << page.answers << "answers,"
                           << page.deniedAnswers << "refused";
            co_return;
        }
        co_await pause(options_.timing.signalPoll, interruptions);
    }
}

QCoro::Task<std::optional<PageSignals>> FidelityEngine::readPageSignals(quint64 interruptions) {
    try {
        const ScriptValue value = co_await view_->evaluate(FidelityWeb::pageSignalsScript());
        co_return PageSignals::decode(value.data);
    } catch (...) {
        if (view_->interruptions() != interruptions) throw;
        logFailedStep("Asking the page how far it has loaded");
        // A page between two documents cannot answer; the next look may.
    }
    co_return std::nullopt;
}

QCoro::Task<void> FidelityEngine::runExtraction() {
    try {
        const ScriptValue done = co_await view_->evaluateAsync(FidelityWeb::extractionScript(),
                                                               options_.timing.extraction);
        const auto [rows, captured] = extractionCounts(done.data);
        qCDebug(lcWeb) << "The page scrape found" << rows << "rows; the page holds" << captured
                       << "captured answers";
    } catch (...) {
        logFailedStep("Running the page scrape");
        // The scrape only adds to what the hooks captured; what it recorded
        // before it failed or ran out of time is read all the same.
    }
}

QCoro::Task<PortfolioSnapshot> FidelityEngine::extractOnce(quint64 interruptions) {
    co_await runExtraction();
    QByteArray page = co_await readCapturedPage();
    PortfolioSnapshot snapshot = co_await parseOffThread(std::move(page));
    if (snapshot.status != SnapshotStatus::ok) {
        // A page the site still shows while refusing its portfolio answers:
        // the session has ended as surely as on a redirect to the sign-in page.
        const std::optional<PageSignals> signals = co_await readPageSignals(interruptions);
        if (signals && signals->deniedAnswers > 0) {
            snapshot = PortfolioSnapshot::setup(BrokerKind::fidelity);
        }
    }
    co_await persistSessionOf(snapshot, interruptions);
    co_return snapshot;
}

QCoro::Task<void> FidelityEngine::persistSessionOf(const PortfolioSnapshot& read,
                                                   quint64 interruptions) {
    // Only a signed-in page holds a session worth keeping, and only the view
    // this refresh restored it into: a helper started anew since then may not
    // have its cookies yet.
    if (read.status == SnapshotStatus::needsSignIn) co_return;
    if (view_->interruptions() != interruptions) co_return;
    try {
        co_await persistCookies();
    } catch (...) {
        logFailedStep("Saving the session's cookies to the keyring");
        // The view keeps its own persistent cookies; the keyring copy is
        // written again by the next refresh or save.
    }
}

QCoro::Task<PortfolioSnapshot> FidelityEngine::extractSnapshot(quint64 interruptions) {
    PortfolioSnapshot snapshot = co_await extractOnce(interruptions);
    bool hidden = false;
    if (snapshot.status != SnapshotStatus::ok) {
        hidden = co_await view_->placement() != WebViewPlacement::signIn;
    }
    if (hidden) {
        // Hidden from the user: one more try on a freshly loaded page.
        co_await markOpenPageRead();
        co_await loadPositionsPage(interruptions);
        snapshot = co_await extractOnce(interruptions);
    }
    if (snapshot.status == SnapshotStatus::ok) {
        QList<Position> filled = co_await options_.fillDayChanges(std::move(snapshot.positions));
        snapshot.positions = std::move(filled);
    }
    co_return snapshot;
}

QCoro::Task<QByteArray> FidelityEngine::readCapturedPage() {
    // A text value arrives as its UTF-8 bytes, any other value as its JSON text.
    ScriptValue value = co_await view_->evaluate(FidelityWeb::pageReadScript());
    co_return std::move(value.data);
}

QCoro::Task<void> FidelityEngine::persistCookies() {
    const QList<WebCookie> cookies = co_await view_->cookies();
    if (cookies.isEmpty()) {
        // A store that lost its cookies (a helper that died and started
        // anew) says nothing about the session: only a sign-out or the site
        // ends one.
        const std::optional<QByteArray> stored = co_await options_.vault.get();
        if (stored) {
            qCDebug(lcWeb) << "The web view holds no cookies; the stored session is kept";
            co_return;
        }
    }
    QList<CookieRecord> records;
    records.reserve(cookies.size());
    for (const WebCookie& cookie : cookies) records.append(CookieRecord::from(cookie));
    co_await options_.vault.set(encodeCookieRecords(records));
}

QCoro::Task<void> FidelityEngine::restoreCookiesIfNeeded() {
    try {
        std::optional<QByteArray> stored = co_await options_.vault.get();
        if (!stored) co_return;
        const auto records = decodeCookieRecords(*stored);
        if (!records) {
            qCDebug(lcWeb) << "The stored cookies cannot be decoded; the view's own store stands";
            co_return;
        }
        qsizetype refused = 0;
        for (const CookieRecord& record : *records) {
            try {
                const bool accepted = co_await view_->setCookie(record.properties);
                if (!accepted) ++refused;
            } catch (...) {
                logFailedStep("Restoring a stored cookie");
                // One cookie that cannot be set does not keep the others out.
            }
        }
        if (refused) {
            qCDebug(lcWeb) << "The view refused" << refused << "of" << records->size()
                           << "stored cookies";
        }
    } catch (...) {
        logFailedStep("Restoring the stored cookies");
        // Only a fallback for the view's own persistent store: an unreadable
        // keyring leaves the session as that store has it.
    }
}

QCoro::Task<void> FidelityEngine::prepareLoginPage() {
    for (int check = 0; check < options_.timing.signInChecks; ++check) {
        bool shown = false;
        try {
            const WebViewPlacement where = co_await view_->placement();
            shown = where == WebViewPlacement::signIn;
        } catch (...) {
            logFailedStep("Asking where the view is");
            // Not known counts as not shown: asked again, then the page is prepared anyway.
        }
        if (shown) break;
        co_await sleep(options_.timing.signInPoll);
    }
    try {
        co_await clearPendingWebsiteData();
    } catch (...) {
        logFailedStep("Clearing website data before sign-in");
        // The flag stays set: the next refresh clears before it reads anything.
    }
    co_await restoreCookiesIfNeeded();
    co_await evaluateHook();
    try {
        co_await view_->startLoad(options_.positionsURL, options_.timing.signInLoadTimeout,
                                  CachePolicy::protocolDefault);
    } catch (...) {
        logFailedStep("Starting to load the positions page");
        // A load that is not awaited fails only with the helper, whose end closes
        // the window and says so (signInClosed).
    }
}

QCoro::Task<void> FidelityEngine::signOut() {
    try {
        co_await options_.vault.remove();
    } catch (...) {
        logFailedStep("Removing the stored cookies");
        // Signing out never fails: its caller drops the session either way, and
        // the web data below goes all the same.
    }
    websiteDataNeedsClearing_ = true;
    try {
        co_await clearPendingWebsiteData();
    } catch (...) {
        logFailedStep("Clearing website data at sign-out");
        // The flag stays set: the next use clears before anything else.
    }
    // The account's page must not outlive the session, cleared or not: a
    // refresh that found it still open would read it again without asking the site.
    try {
        co_await view_->startLoad(QUrl(QStringLiteral("about:blank")),
                                  options_.timing.navigationTimeout, CachePolicy::protocolDefault);
    } catch (...) {
        logFailedStep("Leaving the account's page");
        // A load that is not awaited fails only with the helper, and the page ends with it.
    }
}

QCoro::Task<bool> FidelityEngine::isLikelySignedIn() {
    const std::optional<QByteArray> stored = co_await options_.vault.get();
    co_return stored.has_value();
}

QCoro::Task<void> FidelityEngine::openSignInWindow(bool signedIn, SaveHandler onSave) {
    saveHandler_ = std::move(onSave);
    signInTexts_ = fidelitySignInTexts(signedIn);
    co_await view_->showSignIn(signInTexts_);
    co_await prepareLoginPage();
}

QCoro::Task<bool> FidelityEngine::pageAsksForSignIn() {
    try {
        const std::optional<PageSignals> page = co_await readPageSignals(view_->interruptions());
        co_return page && page->signInPage;
    } catch (...) {
        logFailedStep("Asking the page whether it asks for a sign-in");
        // Not known: the save goes ahead as if someone had signed in.
    }
    co_return false;
}

QCoro::Task<void> FidelityEngine::runSave(QPointer<FidelityEngine> self, SaveHandler handler) {
    // Nobody has signed in yet: saving would store a session that is none, and
    // closing would leave the user wondering. The window stays and says why.
    const bool notSignedIn = co_await self->pageAsksForSignIn();
    if (!self) co_return;
    if (notSignedIn) {
        try {
            co_await self->view_->setSaving(false);
            if (!self) co_return;
            co_await self->view_->showSignInNotice(self->signInTexts_.signInFirst);
        } catch (...) {
            logFailedStep("Saying that the page asks for a sign-in first");
            // Only the helper fails these, and its windows end with it.
        }
        co_return;
    }
    try {
        co_await self->view_->setSaving(true);
    } catch (...) {
        logFailedStep("Showing the window as saving");
        // Cosmetic: the helper already shows the window saving when Save is pressed.
    }
    try {
        co_await handler();
    } catch (...) {
        logFailedStep("Saving from the sign-in window");
        // The handler reports its own failures; the window closes either way.
    }
    if (!self) co_return;
    // The window closes whether or not the save succeeded.
    try {
        co_await self->view_->setSaving(false);
        co_await self->view_->closeSignIn();
    } catch (...) {
        logFailedStep("Closing the sign-in window");
        // Only the helper fails these, and its windows end with it.
    }
}

}  // namespace holdara
