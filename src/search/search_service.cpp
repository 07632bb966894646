/*
 * Answers search calls from the snapshots the application stored on disk. Every call passes
 * through index(), which restarts the idle timer, asks StoredSnapshots which brokers changed, and
 * then builds the SearchIndex on first use or rebuilds only the changed brokers' parts. Texts and
 * activation resolve an identifier against that fresh index, so an identifier whose holding
 * vanished after it was listed yields nothing. Activation is passed to the application as an
 * asynchronous ActivateAction bus call that may start it.
 */
#include "search/search_service.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include "base/app_bus.h"
#include "base/clock.h"
#include "model/brokers_sum.h"
#include "model/displayed_health.h"
#include "search/search_log.h"
#include "store/privacy_settings.h"
#include "store/refresh_settings.h"

namespace holdara::search {

SearchService::SearchService(QDBusConnection connection, StoredSnapshots snapshots,
                             std::chrono::milliseconds idleTime, QObject* parent)
    : QObject(parent), connection_(std::move(connection)), snapshots_(std::move(snapshots)) {
    // Single shot, so idle is emitted once per quiet stretch; every start() below restarts the
    // countdown from zero.
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleTime);
    connect(&idleTimer_, &QTimer::timeout, this, &SearchService::idle);
    idleTimer_.start();
}

// The only way to the data, which makes it the one place where the countdown restarts and the
// files are checked. On the first call the whole index is built from all snapshots, and the list
// that update() returned is not needed. After that, only the brokers that were reread are rebuilt.
const SearchIndex& SearchService::index() {
    idleTimer_.start();
    const QList<BrokerKind> reread = snapshots_.update();
    if (!index_) {
        index_.emplace(snapshots_.snapshots());
    } else {
        for (BrokerKind broker : reread) index_->rebuild(snapshots_.snapshot(broker));
    }
    return *index_;
}

QStringList SearchService::results(const QStringList& terms) {
    const SearchIndex& searchable = index();
    // Terms that are too many, too long or all blank give an empty list rather than an error.
    const auto bounded = SearchTerms::from(terms);
    return bounded ? searchable.find(*bounded) : QStringList();
}

QStringList SearchService::refinedResults(const QStringList& previous, const QStringList& terms) {
    const SearchIndex& searchable = index();
    const auto bounded = SearchTerms::from(terms);
    if (!bounded) return {};
    // GNOME Shell hands back an empty list when it cancelled the search before
    // (a key typed while this program was starting): it narrows, never empties.
    QStringList refined = searchable.refine(previous, *bounded);
    return refined.isEmpty() ? searchable.find(*bounded) : refined;
}

QStringList SearchService::resultsOfQuery(const QString& query) {
    const SearchIndex& searchable = index();
    const auto bounded = SearchTerms::fromQuery(query);
    return bounded ? searchable.find(*bounded) : QStringList();
}

// Resolves against the freshly checked index, so a stale identifier gives no texts.
std::optional<ResultTexts> SearchService::texts(const QString& identifier) {
    const auto ref = index().resolve(identifier);
    if (!ref) return std::nullopt;
    // The time is read once per call, so every broker's health is judged against the same instant.
    const QDateTime now = Clock::now();
    const auto healthOf = [&now](const PortfolioSnapshot& snapshot) {
        return displayedHealth(snapshot, now, false, RefreshSettings::seconds());
    };
    const FigureText figures(PrivacySettings::mode());
    // The sum is built from each broker's snapshot paired with its health. When no sum can be
    // made, the identifier gets no texts.
    if (ref->allBrokers) {
        QList<ShownSnapshot> brokers;
        for (const PortfolioSnapshot& snapshot : snapshots_.snapshots()) {
            brokers.append({&snapshot, healthOf(snapshot)});
        }
        const auto sum = sumOfBrokers(brokers);
        if (!sum) return std::nullopt;
        return allBrokersResultTexts(*sum, views::DateText::shared(), now, figures);
    }
    const PortfolioSnapshot& snapshot = snapshots_.snapshot(ref->broker);
    return resultTexts(snapshot, ref->holding, healthOf(snapshot), views::DateText::shared(), now,
                       figures);
}

// Looking up the identifier through index() also restarts the idle countdown.
void SearchService::activate(const QString& identifier) {
    const auto ref = index().resolve(identifier);
    if (!ref) {
        qCInfo(lcSearch) << "A result that names nothing stored now was picked";
        return;
    }
    // Both brokers side by side: the main window's summary.
    if (ref->allBrokers) return launch();
    // The broker goes as its raw value, as the single entry of the action's parameter list.
    askApplication(AppBus::showPanelAction, {QString::fromLatin1(rawValue(ref->broker))});
}

void SearchService::launch() {
    // launch can be called directly and not only from activate, so it restarts the countdown
    // itself.
    idleTimer_.start();
    askApplication(AppBus::settingsAction, {});
}

// The call is asynchronous and the caller never learns how it ended; only a failure is logged.
void SearchService::askApplication(const char* action, const QVariantList& parameter) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(AppBus::service), QLatin1String(AppBus::path),
        QLatin1String(AppBus::interface), QStringLiteral("ActivateAction"));
    // The arguments are the action name, its parameter list and an empty map of platform data, in
    // that order.
    call << QString::fromLatin1(action) << parameter << QVariantMap();
    // The bus starts the application when it does not run.
    call.setAutoStartService(true);
    // The watcher is a child of the service, so a reply still pending does not outlive it.
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [action](QDBusPendingCallWatcher* w) {
            if (w->isError()) {
                qCWarning(lcSearch).noquote()
                    << "Holdara did not take the action" << action << ":" << w->error().message();
            }
            // deleteLater rather than delete, because the watcher is still emitting finished.
            w->deleteLater();
        });
}

}  // namespace holdara::search
