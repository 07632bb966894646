/*
 * Builds the entries a broker's widget shows. Each request reads the stored snapshot anew and
 * falls back to the broker's set-up snapshot when none is stored, so nothing is kept between
 * calls. timeline() wraps that single entry with a reload time one refresh interval after it, and
 * placeholder() pairs "now" with a fixed sample snapshot.
 */
#include "widgets/positions_provider.h"

#include "base/clock.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"

namespace holdara::widgets {

PositionsEntry PositionsProvider::placeholder() const {
    const QDateTime now = Clock::now();
    return {now, sampleSnapshot(broker, now)};
}

void PositionsProvider::snapshot(
    const std::function<void(const PositionsEntry&)>& completion) const {
    completion(currentEntry());
}

void PositionsProvider::timeline(
    const std::function<void(const PositionsTimeline&)>& completion) const {
    const PositionsEntry entry = currentEntry();
    // The interval in seconds, as a double, becomes whole milliseconds: for example 900 s gives
    // 900000 ms, so the next reload falls 15 minutes after the entry's date.
    const auto interval = qint64(RefreshSettings::seconds() * 1000);
    completion({{entry}, entry.date.addMSecs(interval)});
}

PositionsEntry PositionsProvider::currentEntry() const {
    const QDateTime now = Clock::now();
    std::optional<PortfolioSnapshot> stored = SnapshotStore::load(broker);
    // A stored snapshot is moved out of the optional rather than copied; an empty optional gives
    // the set-up snapshot.
    return {now, stored ? std::move(*stored) : PortfolioSnapshot::setup(broker)};
}

// Fixed sample figures for the gallery, dated `now`; every row carries the same "Brokerage"
// account.
PortfolioSnapshot PositionsProvider::sampleSnapshot(BrokerKind broker, const QDateTime& now) {
    const std::optional<QString> account = QStringLiteral("Brokerage");
    auto row = [&](const char* symbol, const char* name, double quantity, double lastPrice,
                   double marketValue, double dayValue, double dayPercent) {
        return Position{QString::fromUtf8(symbol),
                        QString::fromUtf8(name),
                        quantity,
                        lastPrice,
                        marketValue,
                        dayValue,
                        dayPercent,
                        std::nullopt,
                        account};
    };
    PortfolioSnapshot sample;
    sample.broker = broker;
    sample.updatedAt = now;
    sample.totalValue = 125430.12;
    sample.dayChangeValue = 842.5;
    sample.dayChangePercent = 0.68;
    sample.cash = 1200.0;
    sample.status = SnapshotStatus::ok;
    sample.positions = {row("AAPL", "Apple Inc.", 40, 228.4, 9136, 48, 0.53),
                        row("MSFT", "Microsoft", 20, 430.1, 8602, -22, -0.25),
                        row("VOO", "Vanguard S&P 500", 15, 512.2, 7683, 31, 0.4)};
    return sample;
}

}  // namespace holdara::widgets
