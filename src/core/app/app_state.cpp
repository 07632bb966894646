#include "app/app_state.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include "app/app_log.h"
#include "app/launch_at_login.h"
#include "app/refresh_outcome.h"
#include "base/clock.h"
#include "base/detach.h"
#include "base/error.h"
#include "base/failure_text.h"
#include "fidelity/fidelity_cleanup.h"
#include "model/displayed_health.h"
#include "model/snapshot_bounds.h"
#include "store/privacy_settings.h"
#include "store/shared_folder.h"

namespace holdara {

namespace {

using Key = KeyringStore::Key;

// A stored truth value; absent when the key is missing or holds something else.
std::optional<bool> storedBool(const QSettings& settings, const char* key) {
    const QVariant value = settings.value(QLatin1String(key));
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

std::optional<QString> decodedUtf8(const std::optional<QByteArray>& bytes) {
    if (!bytes || !bytes->isValidUtf8()) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

}  // namespace

AppState::AppState(AppServices services, QObject* parent)
    : AppState(std::move(services), Options{}, parent) {}

AppState::AppState(AppServices services, Options options, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      updates_(services_.updates, services_.makeTimer) {
    session(BrokerKind::publicBroker).snapshot =
        services_.snapshots->load(BrokerKind::publicBroker)
            .value_or(PortfolioSnapshot::setup(BrokerKind::publicBroker));
    const PortfolioSnapshot loadedFidelity =
        services_.snapshots->load(BrokerKind::fidelity)
            .value_or(PortfolioSnapshot::setup(BrokerKind::fidelity));
    const PortfolioSnapshot& fidelity = session(BrokerKind::fidelity).snapshot =
        cleanedFidelitySnapshot(loadedFidelity);
    connect(&updates_, &UpdateChecker::statusChanged, this, [this] {
        Q_EMIT updateStatusChanged();
        updateDerived();
    });
    connect(&updates_, &UpdateChecker::checkingChanged, this, &AppState::isUpdatingChanged);

    refreshInterval_ = RefreshSettings::seconds();

    {
        const auto settings = openAppSettings();
        const bool legacy = storedBool(*settings, "showDesktopPanels").value_or(true);
        showFidelityPanel_ = storedBool(*settings, "showFidelityPanel").value_or(legacy);
        showPublicPanel_ = storedBool(*settings, "showPublicPanel").value_or(legacy);
        onlyWhileMarketOpen_ = storedBool(*settings, "refreshOnlyWhileMarketOpen").value_or(true);
    }
    // A wait the broker asked for outlives a restart.
    for (BrokerKind broker : allBrokerKinds) {
        session(broker).memory.retryAt = snapshot(broker).outcome().retryAt;
        session(broker).shownHealth = health(broker);
    }

    panelFontScale_ = DisplaySettings::fontScale();
    privacyMode_ = PrivacySettings::mode();
    privacyLastLevel_ = PrivacySettings::lastLevel();

    if (options.manageLoginItem) {
        reportingWriteFailure(
            [this] { LaunchAtLogin::enableOnFirstLaunchIfNeeded(*services_.loginItem); });
    }
    launchAtLogin_ = LaunchAtLogin::isEnabled(*services_.loginItem);

    if (fidelity.totalValue != loadedFidelity.totalValue ||
        fidelity.positions.size() != loadedFidelity.positions.size()) {
        detach(saveIgnoringFailure(fidelity));
    }

    trayShowsWarning_ = trayShowsWarning();
    lastHoldingsUpdate_ = lastHoldingsUpdate();

    // A locked keyring may ask the user; that wait must not hold up the caller.
    QMetaObject::invokeMethod(
        this, [this] { detach(loadStoredFlags()); }, Qt::QueuedConnection);
}

AppState::~AppState() = default;

QCoro::Task<void> AppState::loadStoredFlags() {
    QPointer<AppState> self(this);
    const auto secret = co_await services_.secrets->getData(Key::publicSecret);
    if (!self) co_return;
    if (!publicFlagObserved_) setHasPublicSecret(decodedUtf8(secret).has_value());
    const bool signedIn = co_await services_.fidelity->isLikelySignedIn();
    if (!self) co_return;
    if (!fidelityFlagObserved_) setFidelitySignedIn(signedIn);
    storedFlagsKnown_ = true;
    Q_EMIT storedFlagsLoaded();
}

QCoro::Task<void> AppState::waitForStoredFlags() {
    if (storedFlagsKnown_) co_return;
    co_await qCoro(this, &AppState::storedFlagsLoaded);
}

// MARK: observable fields

SnapshotHealth AppState::health(BrokerKind broker) const {
    return displayedHealth(snapshot(broker), Clock::now(), session(broker).running,
                           refreshInterval_);
}

void AppState::announceHealth() {
    for (BrokerKind broker : allBrokerKinds) {
        SnapshotHealth now = health(broker);
        if (now == session(broker).shownHealth) continue;
        session(broker).shownHealth = std::move(now);
        Q_EMIT healthChanged(broker);
    }
}

void AppState::setSnapshot(const PortfolioSnapshot& snapshot) {
    PortfolioSnapshot& current = session(snapshot.broker).snapshot;
    if (current == snapshot) return;
    current = snapshot;
    Q_EMIT snapshotChanged(current);
    updateDerived();
    announceHealth();
}

void AppState::setRefreshing(bool value) {
    if (isRefreshing_ == value) return;
    isRefreshing_ = value;
    Q_EMIT isRefreshingChanged();
}

void AppState::setLastError(std::optional<QString> value) {
    if (lastError_ == value) return;
    lastError_ = std::move(value);
    Q_EMIT lastErrorChanged();
    updateDerived();
}

void AppState::reportingWriteFailure(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception&) {
        qCDebug(lcApp).noquote() << "A write failed:" << currentFailureLogText();
        setLastError(failureDescription(std::current_exception()));
    }
}

void AppState::setPublicSecretDraft(const QString& draft) {
    if (publicSecretDraft_ == draft) return;
    publicSecretDraft_ = draft;
    Q_EMIT publicSecretDraftChanged();
}

void AppState::setHasPublicSecret(bool value) {
    if (hasPublicSecret_ == value) return;
    hasPublicSecret_ = value;
    Q_EMIT hasPublicSecretChanged();
}

void AppState::setFidelitySignedIn(bool value) {
    if (fidelitySignedIn_ == value) return;
    fidelitySignedIn_ = value;
    Q_EMIT fidelitySignedInChanged();
}

void AppState::setShowFidelityPanel(bool value) {
    if (showFidelityPanel_ == value) return;
    showFidelityPanel_ = value;
    Q_EMIT showFidelityPanelChanged();
}

void AppState::setShowPublicPanel(bool value) {
    if (showPublicPanel_ == value) return;
    showPublicPanel_ = value;
    Q_EMIT showPublicPanelChanged();
}

void AppState::setLaunchAtLoginFlag(bool value) {
    if (launchAtLogin_ == value) return;
    launchAtLogin_ = value;
    Q_EMIT launchAtLoginChanged();
}

QList<AppState::Attention> AppState::attention() const {
    QList<Attention> reasons;
    if (fidelitySnapshot().status == SnapshotStatus::needsSignIn) {
        reasons.append(Attention::fidelitySignIn);
    }
    if (publicSnapshot().status == SnapshotStatus::needsSecret) {
        reasons.append(Attention::publicSecret);
    }
    if (lastError_) reasons.append(Attention::lastError);
    if (updateStatus().kind() == AppUpdateStatus::Kind::available) {
        reasons.append(Attention::updateAvailable);
    }
    return reasons;
}

std::optional<QDateTime> AppState::lastHoldingsUpdate() const {
    std::optional<QDateTime> latest;
    for (const BrokerSession& broker : brokers_) {
        const PortfolioSnapshot& snapshot = broker.snapshot;
        if (snapshot.status == SnapshotStatus::needsSignIn ||
            snapshot.status == SnapshotStatus::needsSecret) {
            continue;
        }
        if (!latest || snapshot.updatedAt > *latest) latest = snapshot.updatedAt;
    }
    return latest;
}

void AppState::updateDerived() {
    const bool warning = trayShowsWarning();
    if (warning != trayShowsWarning_) {
        trayShowsWarning_ = warning;
        Q_EMIT trayShowsWarningChanged();
    }
    const auto latest = lastHoldingsUpdate();
    if (latest != lastHoldingsUpdate_) {
        lastHoldingsUpdate_ = latest;
        Q_EMIT lastHoldingsUpdateChanged();
    }
}

// MARK: start, timers and the refresh cycle

void AppState::start() {
    if (didStart_) return;
    didStart_ = true;
    Q_EMIT started();
    rescheduleTimer();
    // Both run from the event loop, so start() returns before either begins.
    QMetaObject::invokeMethod(
        this, [this] { refreshWhereDue(RefreshSchedule::Trigger::start); }, Qt::QueuedConnection);
    updates_.start();
    if (services_.history) {
        for (BrokerKind broker : allBrokerKinds) detach(loadTrend(broker));
    }
}

void AppState::rescheduleTimer() {
    if (timer_) timer_->stop();
    timer_.reset();
    // The schedule decides at each tick; the tick itself never changes.
    auto timer = services_.makeTimer();
    QPointer<AppState> weak(this);
    timer->start(RefreshSchedule::tick, std::chrono::seconds(5), [weak] {
        if (!weak) return;
        weak->announceHealth();
        weak->refreshWhereDue(RefreshSchedule::Trigger::tick);
    });
    timer_ = std::move(timer);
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
    ++refreshCycles_;
    setRefreshing(true);
    setLastError(std::nullopt);
    for (BrokerKind broker : brokers) co_await refreshBroker(broker);
    // Cycles asked for while one runs end with it: the widgets reload once,
    // after the last, however many were asked for.
    if (--refreshCycles_ == 0) {
        setRefreshing(false);
        reloadWidgets();
    }
}

QCoro::Task<void> AppState::refreshBroker(BrokerKind broker) {
    BrokerSession& run = session(broker);
    if (run.running) {
        // The running one may have read what this call was asked after.
        run.queued = true;
        co_return;
    }
    run.running = true;
    do {
        run.queued = false;
        run.memory.lastAttempt = Clock::now();
        announceHealth();
        if (broker == BrokerKind::publicBroker) {
            co_await fetchPublic();
        } else {
            co_await fetchFidelity();
        }
    } while (run.queued);
    run.running = false;
    announceHealth();
}

void AppState::reloadWidgets() {
    services_.widgets->reloadAllTimelines(privacyMode_);
}

QCoro::Task<void> AppState::saveIgnoringFailure(PortfolioSnapshot snapshot) {
    try {
        co_await services_.snapshots->save(std::move(snapshot));
    } catch (const std::exception&) {
        // The snapshot on screen is right; the next save will try again. A
        // failed refresh keeps its own reason on the health line.
        qCDebug(lcApp) << "A snapshot was not saved:" << currentFailureLogText();
        if (!lastError_) setLastError(failureDescription(std::current_exception()));
    }
}

QCoro::Task<void> AppState::recordResult(PortfolioSnapshot result) {
    RefreshSchedule::BrokerMemory& memory = session(result.broker).memory;
    memory.retryAt.reset();
    memory.backoffFailures = 0;
    setSnapshot(result);
    const bool current =
        result.status == SnapshotStatus::ok && result.outcome().state == HealthState::current;
    if (services_.history && current) {
        services_.history->record(result);
        detach(loadTrend(result.broker));
    }
    co_await services_.snapshots->save(std::move(result));
}

const QList<double>& AppState::trend(BrokerKind broker) const {
    return session(broker).trend;
}

QCoro::Task<void> AppState::loadTrend(BrokerKind broker) {
    QPointer<AppState> self(this);
    const std::shared_ptr<ValueHistory> history = services_.history;
    QList<double> totals = co_await history->closingTotals(broker, trendDays);
    if (!self || session(broker).trend == totals) co_return;
    session(broker).trend = std::move(totals);
    Q_EMIT trendChanged(broker);
}

QCoro::Task<void> AppState::recordFailure(BrokerKind kind, std::exception_ptr failure) {
    // An error page's text may be anything, of any length.
    const QString description =
        boundedText(failureDescription(failure), SnapshotBounds::messageLength);
    const QDateTime now = Clock::now();
    const FailureKind sorted = classifyFailure(failure, now);
    RefreshSchedule::BrokerMemory& memory = session(kind).memory;
    const bool backsOff =
        sorted.state == HealthState::throttled || sorted.state == HealthState::offline;
    memory.backoffFailures = backsOff ? memory.backoffFailures + 1 : 0;
    // A little jitter keeps many clients from coming back at the same second.
    memory.retryAt = RefreshSchedule::retryTime(sorted.state, sorted.retryAfter,
                                                memory.backoffFailures, now, scheduleSettings(),
                                                QRandomGenerator::global()->generateDouble());
    const PortfolioSnapshot failed =
        failedOutcome(snapshot(kind), sorted, description, now, memory.retryAt);
    setSnapshot(failed);
    setLastError(description);
    co_await saveIgnoringFailure(failed);
}

// MARK: settings

void AppState::setRefreshInterval(double seconds) {
    if (refreshInterval_ != seconds) {
        refreshInterval_ = seconds;
        Q_EMIT refreshIntervalChanged();
    }
    reportingWriteFailure([seconds] { RefreshSettings::setSeconds(seconds); });
    // The tick reads the interval each time; what counts as stale moves with it.
    announceHealth();
    reloadWidgets();
}

void AppState::setRefreshOnlyWhileMarketOpen(bool enabled) {
    if (onlyWhileMarketOpen_ != enabled) {
        onlyWhileMarketOpen_ = enabled;
        Q_EMIT refreshOnlyWhileMarketOpenChanged();
    }
    reportingWriteFailure([enabled] {
        const auto settings = openAppSettings();
        settings->setValue(QStringLiteral("refreshOnlyWhileMarketOpen"), enabled);
        syncPrivately(*settings);
    });
}

void AppState::setPanelFontScale(double requested) {
    const double scale =
        DisplaySettings::offers(requested) ? requested : DisplaySettings::defaultScale;
    if (panelFontScale_ != scale) {
        panelFontScale_ = scale;
        Q_EMIT panelFontScaleChanged();
    }
    reportingWriteFailure([scale] { DisplaySettings::setFontScale(scale); });
    reloadWidgets();
}

void AppState::setPrivacyMode(PrivacyMode mode) {
    reportingWriteFailure([mode] { PrivacySettings::setMode(mode); });
    if (mode != PrivacyMode::off) privacyLastLevel_ = mode;
    if (privacyMode_ == mode) return;
    privacyMode_ = mode;
    Q_EMIT privacyModeChanged();
    reloadWidgets();
}

bool AppState::requestPrivacy(QStringView request) {
    const auto mode = requestedPrivacy(request, privacyMode_, privacyLastLevel_);
    if (!mode) return false;
    setPrivacyMode(*mode);
    return true;
}

void AppState::setLaunchAtLogin(bool enabled) {
    reportingWriteFailure([&] { LaunchAtLogin::setEnabled(enabled, *services_.loginItem); });
    setLaunchAtLoginFlag(LaunchAtLogin::isEnabled(*services_.loginItem));
}

void AppState::setPanelVisible(BrokerKind broker, bool visible) {
    const auto settings = openAppSettings();
    if (broker == BrokerKind::fidelity) {
        setShowFidelityPanel(visible);
        settings->setValue(QStringLiteral("showFidelityPanel"), visible);
    } else {
        setShowPublicPanel(visible);
        settings->setValue(QStringLiteral("showPublicPanel"), visible);
    }
    settings->setValue(QStringLiteral("showDesktopPanels"), showFidelityPanel_ || showPublicPanel_);
    reportingWriteFailure([&] { syncPrivately(*settings); });
}

// MARK: Public

QString AppState::cleanedSecretDraft(const QString& draft) {
    const QString trimmed = draft.trimmed();
    qsizetype begin = 0;
    qsizetype end = trimmed.size();
    while (begin < end && isQuote(trimmed[begin])) ++begin;
    while (end > begin && isQuote(trimmed[end - 1])) --end;
    const QString cleaned = trimmed.mid(begin, end - begin);
    // Quotes around nothing but blanks leave no secret to store.
    return cleaned.trimmed().isEmpty() ? QString() : cleaned;
}

QCoro::Task<void> AppState::savePublicSecret() {
    const QString draft = publicSecretDraft_;
    const QString secret = cleanedSecretDraft(draft);
    if (secret.isEmpty()) co_return;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(secret);
    if (encoder.hasError()) throw KeyringError::encoding();

    co_await services_.secrets->setData(bytes, Key::publicSecret);
    co_await services_.secrets->remove(Key::publicToken);
    // Text typed while the keyring was busy is not the secret just saved.
    if (publicSecretDraft_ == draft) setPublicSecretDraft(QString());
    publicFlagObserved_ = true;
    setHasPublicSecret(true);
}

QCoro::Task<void> AppState::savePublicSecretAndRefresh() {
    std::exception_ptr failure;
    try {
        co_await savePublicSecret();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        setLastError(failureDescription(failure));
        co_return;
    }
    // What the old secret met (its rejection) no longer holds: the error goes
    // now, as at the start of every refresh cycle, not when the fetch ends.
    setLastError(std::nullopt);
    co_await refreshPublic();
}

QCoro::Task<void> AppState::refreshPublic() {
    co_await refreshBroker(BrokerKind::publicBroker);
    reloadWidgets();
}

QCoro::Task<void> AppState::fetchPublic() {
    const auto stored = co_await services_.secrets->getData(Key::publicSecret);
    const auto secret = decodedUtf8(stored);
    publicFlagObserved_ = true;
    if (!secret || secret->isEmpty()) {
        const PortfolioSnapshot placeholder = PortfolioSnapshot::setup(BrokerKind::publicBroker);
        setSnapshot(placeholder);
        setHasPublicSecret(false);
        co_await saveIgnoringFailure(placeholder);
    } else {
        setHasPublicSecret(true);
        std::exception_ptr failure;
        try {
            const PortfolioSnapshot fetched =
                co_await services_.publicBroker->fetchSnapshot(*secret);
            co_await recordResult(fetchedOutcome(fetched, publicSnapshot(), true));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) co_await recordFailure(BrokerKind::publicBroker, failure);
    }
}

QCoro::Task<void> AppState::clearPublicSecret() {
    co_await services_.secrets->remove(Key::publicSecret);
    co_await services_.secrets->remove(Key::publicToken);
    publicFlagObserved_ = true;
    setHasPublicSecret(false);
    const PortfolioSnapshot placeholder = PortfolioSnapshot::setup(BrokerKind::publicBroker);
    setSnapshot(placeholder);
    co_await saveIgnoringFailure(placeholder);
    reloadWidgets();
}

// MARK: Fidelity

QCoro::Task<void> AppState::refreshFidelity() {
    co_await refreshBroker(BrokerKind::fidelity);
    reloadWidgets();
}

QCoro::Task<void> AppState::fetchFidelity() {
    // A lapsed session is told from one never started by what was stored.
    co_await waitForStoredFlags();
    const bool wasSignedIn = fidelitySignedIn_;
    std::exception_ptr failure;
    try {
        const PortfolioSnapshot fetched = co_await services_.fidelity->fetchPositions();
        // Merging and sorting thousands of rows is done off the main thread.
        const PortfolioSnapshot cleaned =
            co_await QtConcurrent::run(&cleanedFidelitySnapshot, fetched);
        fidelityFlagObserved_ = true;
        setFidelitySignedIn(cleaned.status != SnapshotStatus::needsSignIn);
        co_await recordResult(fetchedOutcome(cleaned, fidelitySnapshot(), wasSignedIn));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_await recordFailure(BrokerKind::fidelity, failure);
}

QCoro::Task<void> AppState::saveFidelitySession() {
    std::exception_ptr failure;
    try {
        co_await services_.fidelity->persistCookies();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        setLastError(failureDescription(failure));
        co_return;
    }
    fidelityFlagObserved_ = true;
    setFidelitySignedIn(true);
    co_await refreshFidelity();
}

QCoro::Task<void> AppState::signOutFidelity() {
    try {
        co_await services_.fidelity->signOut();
    } catch (const std::exception&) {
        // Signing out has nothing to report; the session is dropped below either way.
        qCDebug(lcApp) << "Signing out of the web session failed:" << currentFailureLogText();
    }
    fidelityFlagObserved_ = true;
    setFidelitySignedIn(false);
    const PortfolioSnapshot placeholder = PortfolioSnapshot::setup(BrokerKind::fidelity);
    setSnapshot(placeholder);
    co_await saveIgnoringFailure(placeholder);
    reloadWidgets();
}

QCoro::Task<void> AppState::clearAllSecrets() {
    setPublicSecretDraft(QString());
    setLastError(std::nullopt);
    co_await clearPublicSecret();
    co_await signOutFidelity();
}

namespace {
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
    std::exception_ptr failure;
    try {
        co_await services_.fidelity->openSignIn(fidelitySignedIn_, save, closed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) setLastError(failureDescription(failure));
}

}  // namespace holdara
