/*
 * Holds the application's shared state: a BrokerSession per broker, the settings it mirrors, the
 * last error and derived display flags, and it drives refreshes. Timer ticks, wake and network
 * events call refreshWhereDue, which asks RefreshSchedule about each broker and runs
 * refreshBrokers on the due ones. Each broker refresh fetches, then records a result, a
 * placeholder or a failure, updates the snapshot and saves it. Setters update memory, write
 * through the settings catalogue and report failed writes as lastError. Timers, the first refresh
 * and update checks begin only after start().
 */
#include "app/app_state.h"

#include <QPointer>
#include <algorithm>

#include <qcoro/qcorosignal.h>

#include "app/app_log.h"
#include "app/launch_at_login.h"
#include "app/refresh_outcome.h"
#include "base/clock.h"
#include "base/detach.h"
#include "base/error.h"
#include "base/failure_text.h"
#include "model/brokers_sum.h"
#include "model/snapshot_bounds.h"
#include "store/privacy_settings.h"

namespace holdara {

AppState::AppState(AppServices services, QObject* parent)
    : AppState(std::move(services), Options{}, parent) {}

AppState::AppState(AppServices services, Options options, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      updates_(services_.updates, services_.makeTimer) {
    // A broker with nothing stored starts from its setup placeholder.
    const auto loaded = [this](BrokerKind broker) {
        return services_.snapshots->load(broker).value_or(PortfolioSnapshot::setup(broker));
    };
    public_ = new PublicSession(services_.secrets, services_.publicBroker,
                                loaded(BrokerKind::publicBroker), this);
    fidelity_ = new FidelitySession(services_.fidelity, loaded(BrokerKind::fidelity), this);
    // brokers_ is indexed by the BrokerKind value, so loops over it reach both sessions.
    brokers_[size_t(BrokerKind::publicBroker)] = public_;
    brokers_[size_t(BrokerKind::fidelity)] = fidelity_;
    // A stored or removed public secret changes the attention list, so the derived flags are
    // recomputed.
    connect(public_, &BrokerSession::credentialsStoredChanged, this, [this] {
        Q_EMIT hasPublicSecretChanged();
        updateDerived();
    });
    connect(fidelity_, &BrokerSession::credentialsStoredChanged, this,
            &AppState::fidelitySignedInChanged);
    connect(&updates_, &UpdateChecker::statusChanged, this, [this] {
        Q_EMIT updateStatusChanged();
        updateDerived();
    });
    connect(&updates_, &UpdateChecker::checkingChanged, this, &AppState::isUpdatingChanged);

    const SettingsCatalogue& settings = *services_.settings;
    refreshInterval_ = settings.value(Settings::refreshInterval);
    onlyWhileMarketOpen_ = settings.value(Settings::refreshOnlyWhileMarketOpen);
    // A stored per-panel setting wins; otherwise both panels follow showDesktopPanels.
    const bool bothPanels = settings.value(Settings::showDesktopPanels);
    panelVisible_[size_t(BrokerKind::fidelity)] =
        settings.stored(Settings::showFidelityPanel).value_or(bothPanels);
    panelVisible_[size_t(BrokerKind::publicBroker)] =
        settings.stored(Settings::showPublicPanel).value_or(bothPanels);
    panelFontScale_ = settings.value(Settings::panelFontScale);
    privacyMode_ = settings.value(Settings::privacyMode);
    privacyLastLevel_ = settings.value(Settings::privacyLastLevel);
    for (BrokerSession* broker : brokers_) {
        broker->shownHealth = broker->health(refreshInterval_);
        // A stored snapshot marked for rewrite is saved again in the background; a failed save
        // only sets lastError.
        if (broker->storedNeedsRewrite) detach(saveIgnoringFailure(broker->snapshot));
        connect(broker, &BrokerSession::trendChanged, this,
                [this, broker] { Q_EMIT trendChanged(broker->kind()); });
    }

    // Only a state asked to manage the login item may turn it on at first launch; its status is
    // read either way.
    if (options.manageLoginItem) {
        reportingWriteFailure(
            [this] { LaunchAtLogin::enableOnFirstLaunchIfNeeded(*services_.loginItem); });
    }
    launchAtLogin_ = LaunchAtLogin::isEnabled(*services_.loginItem);

    // Derived fields are seeded directly, without change(), so no change signals fire during
    // construction.
    trayShowsWarning_ = trayShowsWarning();
    lastHoldingsUpdate_ = lastHoldingsUpdate();

    // A locked keyring may ask the user; that wait must not hold up the caller.
    QMetaObject::invokeMethod(
        this, [this] { detach(loadStoredFlags()); }, Qt::QueuedConnection);
}

AppState::~AppState() = default;

// The QPointer covers the state being destroyed while a keyring read is pending: the loop then
// stops without touching members, and no signal is sent.
QCoro::Task<void> AppState::loadStoredFlags() {
    QPointer<AppState> self(this);
    for (BrokerKind broker : allBrokerKinds) {
        co_await session(broker).loadStoredCredentials();
        if (!self) co_return;
    }
    storedFlagsKnown_ = true;
    Q_EMIT storedFlagsLoaded();
}

QCoro::Task<void> AppState::waitForStoredFlags() {
    // The check comes first because the signal has already fired once the flags are known, and
    // waiting for it again would never end.
    if (storedFlagsKnown_) co_return;
    co_await qCoro(this, &AppState::storedFlagsLoaded);
}

SnapshotHealth AppState::health(BrokerKind broker) const {
    return session(broker).health(refreshInterval_);
}

void AppState::announceHealth() {
    for (BrokerKind broker : allBrokerKinds) {
        if (session(broker).takeHealthChange(refreshInterval_)) Q_EMIT healthChanged(broker);
    }
}

void AppState::setSnapshot(const PortfolioSnapshot& snapshot) {
    PortfolioSnapshot& current = session(snapshot.broker).snapshot;
    // An equal snapshot is ignored, so a fetch that returns the same data emits nothing and
    // recomputes nothing.
    if (current == snapshot) return;
    current = snapshot;
    Q_EMIT snapshotChanged(current);
    updateDerived();
    announceHealth();
}

template <typename T>
void AppState::change(T& field, T value, void (AppState::*changed)()) {
    if (field == value) return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void AppState::setLastError(std::optional<QString> value) {
    change(lastError_, std::move(value), &AppState::lastErrorChanged);
    updateDerived();
}

// Any std::exception from the write is caught, so a failed settings write never leaves a setter;
// the user sees it through lastError.
void AppState::reportingWriteFailure(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception&) {
        // Logged at debug level, which lcApp leaves off by default.
        qCDebug(lcApp).noquote() << "A write failed:" << currentFailureLogText();
        setLastError(failureDescription(std::current_exception()));
    }
}

void AppState::setPublicSecretDraft(const QString& draft) {
    change(publicSecretDraft_, draft, &AppState::publicSecretDraftChanged);
}

QList<AppState::Attention> AppState::attention() const {
    QList<Attention> reasons;
    if (fidelitySnapshot().status == SnapshotStatus::needsSignIn) {
        reasons.append(Attention::fidelitySignIn);
    }
    // A secret stored but not yet used has its first refresh coming.
    if (publicSnapshot().status == SnapshotStatus::needsSecret && !hasPublicSecret()) {
        reasons.append(Attention::publicSecret);
    }
    if (lastError_) reasons.append(Attention::lastError);
    if (updateStatus().kind() == AppUpdateStatus::Kind::available) {
        reasons.append(Attention::updateAvailable);
    }
    return reasons;
}

std::optional<QDateTime> AppState::lastHoldingsUpdate() const {
    return latestHoldingsUpdate({&publicSnapshot(), &fidelitySnapshot()});
}

void AppState::updateDerived() {
    change(trayShowsWarning_, trayShowsWarning(), &AppState::trayShowsWarningChanged);
    change(lastHoldingsUpdate_, lastHoldingsUpdate(), &AppState::lastHoldingsUpdateChanged);
}

void AppState::start() {
    // A second call returns at once, so timers and the first refresh never start twice.
    if (didStart_) return;
    didStart_ = true;
    Q_EMIT started();
    rescheduleTimer();
    // Both run from the event loop, so start() returns before either begins.
    QMetaObject::invokeMethod(
        this, [this] { refreshWhereDue(RefreshSchedule::Trigger::start); }, Qt::QueuedConnection);
    updates_.start();
    // Trends load only when a value history service is present.
    if (services_.history) {
        for (BrokerSession* broker : brokers_)
            detach(broker->loadTrend(services_.history, trendDays));
    }
}

void AppState::rescheduleTimer() {
    // The schedule decides at each tick; the tick itself never changes.
    timer_ = services_.makeTimer();
    QPointer<AppState> weak(this);
    // Each tick may fire up to 5 seconds late. The weak pointer keeps a late firing from reaching
    // a destroyed state.
    timer_->start(RefreshSchedule::tick, std::chrono::seconds(5), [weak] {
        if (!weak) return;
        weak->announceHealth();
        weak->refreshWhereDue(RefreshSchedule::Trigger::tick);
    });
}

RefreshSchedule::Settings AppState::scheduleSettings() const {
    return {std::max(minimumRefreshInterval, refreshInterval_), onlyWhileMarketOpen_};
}

void AppState::refreshWhereDue(RefreshSchedule::Trigger trigger) {
    const QDateTime now = Clock::now();
    QList<BrokerKind> due;
    for (BrokerKind broker : allBrokerKinds) {
        if (RefreshSchedule::isDue(trigger, now, health(broker), session(broker).memory,
                                   scheduleSettings())) {
            due.append(broker);
        }
    }
    // All due brokers refresh in one cycle, in allBrokerKinds order.
    if (!due.isEmpty()) detach(refreshBrokers(due));
}

void AppState::systemWoke() {
    announceHealth();
    refreshWhereDue(RefreshSchedule::Trigger::wake);
}

void AppState::networkCameBack() {
    refreshWhereDue(RefreshSchedule::Trigger::networkBack);
}

QCoro::Task<void> AppState::refreshAll() {
    QList<BrokerKind> both{BrokerKind::publicBroker, BrokerKind::fidelity};
    co_await refreshBrokers(std::move(both));
}

QCoro::Task<void> AppState::refreshBrokers(QList<BrokerKind> brokers) {
    // refreshCycles_ counts overlapping cycles, so isRefreshing_ stays true until the last one
    // ends. E.g. a tick and a manual refresh overlap: the counter goes 1, 2, then 1 and 0, and
    // only the end that reaches 0 reloads the widgets.
    ++refreshCycles_;
    change(isRefreshing_, true, &AppState::isRefreshingChanged);
    // Each cycle clears lastError first, so afterwards it shows only failures from this cycle.
    setLastError(std::nullopt);
    for (BrokerKind broker : brokers) co_await refreshBroker(broker);
    // Cycles asked for while one runs end with it: the widgets reload once,
    // after the last, however many were asked for.
    if (--refreshCycles_ == 0) {
        change(isRefreshing_, false, &AppState::isRefreshingChanged);
        reloadWidgets();
    }
}

QCoro::Task<void> AppState::refreshBroker(BrokerKind broker) {
    BrokerSession& run = session(broker);
    // A broker is never fetched twice at once. A second request sets queued, which makes the
    // running loop fetch once more after the current pass.
    if (run.running) {
        // The running one may have read what this call was asked after.
        run.queued = true;
        co_return;
    }
    run.running = true;
    do {
        run.queued = false;
        // lastAttempt is set before the fetch, so schedule and health see the attempt while it
        // runs.
        run.memory.lastAttempt = Clock::now();
        announceHealth();
        std::exception_ptr failure;
        try {
            // Exceptions from the fetch, from showPlaceholder or from recordResult, including a
            // failed save there, all end in recordFailure.
            BrokerSession::Fetched fetched = co_await run.fetch();
            if (fetched.placeholder) {
                co_await showPlaceholder(broker);
            } else {
                co_await recordResult(std::move(fetched.snapshot));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The failure is handled after the catch block because co_await is not allowed inside a
        // handler.
        if (failure) co_await recordFailure(broker, failure);
    } while (run.queued);
    // running is cleared only after the last queued pass, and health is announced once more.
    run.running = false;
    announceHealth();
}

void AppState::reloadWidgets() {
    // The privacy level goes along so widgets can follow it before they read their files.
    services_.widgets->reloadAllTimelines(privacyMode_);
}

QCoro::Task<void> AppState::saveIgnoringFailure(PortfolioSnapshot snapshot) {
    try {
        co_await services_.snapshots->save(std::move(snapshot));
    } catch (const std::exception&) {
        // The snapshot on screen is right; the next save will try again. A
        // failed refresh keeps its own reason on the health line.
        qCDebug(lcApp) << "A snapshot was not saved:" << currentFailureLogText();
        // An existing error is kept, so a refresh failure's own reason is not replaced by a save
        // failure.
        if (!lastError_) setLastError(failureDescription(std::current_exception()));
    }
}

QCoro::Task<void> AppState::showPlaceholder(BrokerKind broker) {
    const PortfolioSnapshot placeholder = PortfolioSnapshot::setup(broker);
    setSnapshot(placeholder);
    co_await saveIgnoringFailure(placeholder);
}

QCoro::Task<void> AppState::recordResult(PortfolioSnapshot result) {
    // Order: session bookkeeping, then the visible snapshot, then history, then the save.
    session(result.broker).succeeded();
    setSnapshot(result);
    // Only ok snapshots whose outcome is current are recorded in the history; the trend then
    // reloads in the background.
    const bool current =
        result.status == SnapshotStatus::ok && result.outcome().state == HealthState::current;
    if (services_.history && current) {
        services_.history->record(result);
        detach(session(result.broker).loadTrend(services_.history, trendDays));
    }
    // Unlike saves of placeholders and failures, a failed save here throws, and refreshBroker
    // records it as a failure.
    co_await services_.snapshots->save(std::move(result));
}

const QList<double>& AppState::trend(BrokerKind broker) const {
    return session(broker).trend;
}

QCoro::Task<void> AppState::recordFailure(BrokerKind kind, std::exception_ptr failure) {
    // An error page's text may be anything, of any length.
    const QString description =
        boundedText(failureDescription(failure), SnapshotBounds::messageLength);
    const QDateTime now = Clock::now();
    // The failure is classified with the current time. session.failed derives the retry time from
    // that and the schedule settings, and failedOutcome builds the failed snapshot from the
    // current one, with that reason and retry time.
    const FailureKind sorted = classifyFailure(failure, now);
    const auto retryAt = session(kind).failed(sorted, now, scheduleSettings());
    const PortfolioSnapshot failed =
        failedOutcome(snapshot(kind), sorted, description, now, retryAt);
    setSnapshot(failed);
    // The same bounded description becomes lastError, replacing any earlier one.
    setLastError(description);
    co_await saveIgnoringFailure(failed);
}

void AppState::setRefreshInterval(double seconds) {
    change(refreshInterval_, seconds, &AppState::refreshIntervalChanged);
    // The new value applies in memory even when storing it fails; the failure only sets lastError.
    reportingWriteFailure([&] { services_.settings->set(Settings::refreshInterval, seconds); });
    // The tick reads the interval each time; what counts as stale moves with it.
    announceHealth();
    reloadWidgets();
}

void AppState::setRefreshOnlyWhileMarketOpen(bool enabled) {
    change(onlyWhileMarketOpen_, enabled, &AppState::refreshOnlyWhileMarketOpenChanged);
    reportingWriteFailure(
        [&] { services_.settings->set(Settings::refreshOnlyWhileMarketOpen, enabled); });
}

void AppState::setPanelFontScale(double requested) {
    // A scale that DisplaySettings does not offer falls back to defaultScale, which is then
    // stored.
    const double scale =
        DisplaySettings::offers(requested) ? requested : DisplaySettings::defaultScale;
    change(panelFontScale_, scale, &AppState::panelFontScaleChanged);
    reportingWriteFailure([&] { services_.settings->set(Settings::panelFontScale, scale); });
    reloadWidgets();
}

void AppState::setPrivacyMode(PrivacyMode mode) {
    // The mode is written even when it is unchanged. Any mode other than off becomes the last
    // level that requestPrivacy works from.
    reportingWriteFailure([mode] { PrivacySettings::setMode(mode); });
    if (mode != PrivacyMode::off) privacyLastLevel_ = mode;
    if (privacyMode_ == mode) return;
    change(privacyMode_, mode, &AppState::privacyModeChanged);
    reloadWidgets();
}

bool AppState::requestPrivacy(QStringView request) {
    // requestedPrivacy maps the request, the current mode and the last level to a mode. No mode
    // means the request is refused: false, and nothing changes.
    const auto mode = requestedPrivacy(request, privacyMode_, privacyLastLevel_);
    if (!mode) return false;
    setPrivacyMode(*mode);
    return true;
}

void AppState::setLaunchAtLogin(bool enabled) {
    reportingWriteFailure([&] { LaunchAtLogin::setEnabled(enabled, *services_.loginItem); });
    // The flag is read back from the login item after the attempt, so a refused change leaves
    // launchAtLogin_ matching what is actually set.
    change(launchAtLogin_, LaunchAtLogin::isEnabled(*services_.loginItem),
           &AppState::launchAtLoginChanged);
}

void AppState::setPanelVisible(BrokerKind broker, bool visible) {
    const bool fidelity = broker == BrokerKind::fidelity;
    change(panelVisible_[size_t(broker)], visible,
           fidelity ? &AppState::showFidelityPanelChanged : &AppState::showPublicPanelChanged);
    SettingsCatalogue& settings = *services_.settings;
    reportingWriteFailure([&] {
        settings.set(fidelity ? Settings::showFidelityPanel : Settings::showPublicPanel, visible);
        // showDesktopPanels stays true while either panel is visible; hiding both stores false.
        settings.set(Settings::showDesktopPanels, showFidelityPanel() || showPublicPanel());
    });
}

QCoro::Task<void> AppState::savePublicSecret() {
    // The draft is copied before the await, so the comparison below can tell whether it was edited
    // during the save.
    const QString draft = publicSecretDraft_;
    const bool saved = co_await public_->saveSecret(draft);
    if (!saved) co_return;
    // Text typed while the keyring was busy is not the secret just saved.
    if (publicSecretDraft_ == draft) setPublicSecretDraft(QString());
}

QCoro::Task<bool> AppState::reportingFailure(QCoro::Task<void> work) {
    // A failure becomes lastError unless the state was destroyed meanwhile. The result is true
    // only when the work succeeded and the state is still alive.
    QPointer<AppState> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) setLastError(failureDescription(failure));
    co_return !failure && self;
}

QCoro::Task<void> AppState::savePublicSecretAndRefresh() {
    const bool saved = co_await reportingFailure(savePublicSecret());
    if (!saved) co_return;
    // What the old secret met (its rejection) no longer holds: the error goes
    // now, as at the start of every refresh cycle, not when the fetch ends.
    setLastError(std::nullopt);
    co_await refreshPublic();
}

QCoro::Task<void> AppState::refreshPublic() {
    co_await refreshBroker(BrokerKind::publicBroker);
    // refreshBroker does not reload the widgets itself, so single-broker refreshes do it here.
    reloadWidgets();
}

QCoro::Task<void> AppState::clearPublicSecret() {
    co_await public_->clearSecret();
    // The setup placeholder replaces the old snapshot on screen and in the store.
    co_await showPlaceholder(BrokerKind::publicBroker);
    reloadWidgets();
}

QCoro::Task<void> AppState::refreshFidelity() {
    co_await refreshBroker(BrokerKind::fidelity);
    reloadWidgets();
}

QCoro::Task<void> AppState::saveFidelitySession() {
    // Not in the condition: GCC 12 resumes a co_await there in a freed frame.
    const bool saved = co_await reportingFailure(fidelity_->saveSignIn());
    if (saved) co_await refreshFidelity();
}

QCoro::Task<void> AppState::signOutFidelity() {
    co_await fidelity_->signOut();
    co_await showPlaceholder(BrokerKind::fidelity);
    reloadWidgets();
}

QCoro::Task<void> AppState::clearAllSecrets() {
    // The draft and the error are cleared first, then the public secret with its placeholder, then
    // the fidelity sign-out; the widgets reload after each of the two steps.
    setPublicSecretDraft(QString());
    setLastError(std::nullopt);
    co_await clearPublicSecret();
    co_await signOutFidelity();
}

namespace {
// A destroyed state makes this a no-op; the task holds only the QPointer, not the closure.
QCoro::Task<void> saveSessionOf(QPointer<AppState> state) {
    if (state) co_await state->saveFidelitySession();
}
}  // namespace

QCoro::Task<void> AppState::openFidelitySignIn() {
    QPointer<AppState> self(this);
    // Not a coroutine lambda: the task must not refer to the closure, which
    // the window's owner may drop while the save runs.
    auto save = [self] { return saveSessionOf(self); };
    auto closed = [self] {
        if (self) Q_EMIT self->fidelitySignInClosed();
    };
    // Failures from opening the window become lastError through reportingFailure.
    co_await reportingFailure(fidelity_->openSignIn(save, closed));
}

}  // namespace holdara
