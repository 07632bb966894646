/*
 * Connects the Fidelity broker to a web session service. Sign-in, sign-out and the
 * stored-credential check go through the service, and each outcome feeds observeCredentials so the
 * shared credential flag follows. fetch waits for the first credential load, fetches positions,
 * cleans them on a worker thread and turns the result into a Fetched through fetchedOutcome.
 */
#include "app/fidelity_session.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include "app/app_log.h"
#include "app/refresh_outcome.h"
#include "base/failure_text.h"
#include "fidelity/fidelity_cleanup.h"

namespace holdara {

FidelitySession::FidelitySession(std::shared_ptr<FidelitySessionService> web,
                                 PortfolioSnapshot loaded, QObject* parent)
    : BrokerSession(BrokerKind::fidelity, cleanedFidelitySnapshot(loaded), parent),
      web_(std::move(web)) {
    // Files of older versions may hold rows the cleanup merges.
    storedNeedsRewrite = snapshot.totalValue != loaded.totalValue ||
                         snapshot.positions.size() != loaded.positions.size();
}

QCoro::Task<void> FidelitySession::saveSignIn() {
    co_await web_->persistCookies();
    // Marked as stored only after the cookies persisted; if that throws, the flag stays as it was.
    observeCredentials(true);
}

QCoro::Task<void> FidelitySession::signOut() {
    try {
        co_await web_->signOut();
    } catch (const std::exception&) {
        qCDebug(lcApp) << "Signing out of the web session failed:" << currentFailureLogText();
    }
    // Runs after a caught failure too, so the flag becomes false either way.
    observeCredentials(false);
}

QCoro::Task<void> FidelitySession::openSignIn(std::function<QCoro::Task<void>()> onSave,
                                              std::function<void()> onClosed) {
    co_await web_->openSignIn(credentialsStored(), std::move(onSave), std::move(onClosed));
}

QCoro::Task<bool> FidelitySession::readCredentialsStored() {
    co_return co_await web_->isLikelySignedIn();
}

QCoro::Task<BrokerSession::Fetched> FidelitySession::fetch() {
    // A lapsed session is told from one never started by what was stored.
    co_await waitForStoredCredentials();
    // Captured before the fetch, because observeCredentials below overwrites it.
    const bool wasSignedIn = credentialsStored();
    const PortfolioSnapshot fetched = co_await web_->fetchPositions();
    // Merging and sorting thousands of rows is done off the main thread.
    const PortfolioSnapshot cleaned = co_await QtConcurrent::run(&cleanedFidelitySnapshot, fetched);
    // Any status other than needsSignIn counts as signed in.
    observeCredentials(cleaned.status != SnapshotStatus::needsSignIn);
    co_return Fetched{fetchedOutcome(cleaned, snapshot, wasSignedIn)};
}

}  // namespace holdara
