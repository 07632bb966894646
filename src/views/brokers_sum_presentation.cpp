/*
 * Shows the sum of both brokers' presentations. A changed signal from either broker drops both
 * caches. sum() then asks sumOfBrokers, passing each broker's snapshot and shown health, and
 * texts() builds the texts from that result. In sum_, the outer optional means "not yet made" and
 * the inner one means "no sum", which is what shown() reports.
 */
#include "views/brokers_sum_presentation.h"

#include "base/clock.h"

namespace holdara::views {

BrokersSumPresentation::BrokersSumPresentation(BrokerPresentation& fidelity,
                                               BrokerPresentation& publicBroker, QObject* parent)
    : QObject(parent), fidelity_(fidelity), public_(publicBroker) {
    for (BrokerPresentation* broker : {&fidelity_, &public_}) {
        // A privacy change reaches here too, because setDisplay remakes a broker's texts and emits
        // changed.
        connect(broker, &BrokerPresentation::changed, this, &BrokersSumPresentation::remake);
    }
}

void BrokersSumPresentation::remake() {
    sum_.reset();
    texts_.reset();
    Q_EMIT changed();
}

const std::optional<PortfolioSnapshot>& BrokersSumPresentation::sum() const {
    if (!sum_) {
        sum_ = sumOfBrokers({{&fidelity_.snapshot(), fidelity_.shownHealth()},
                             {&public_.snapshot(), public_.shownHealth()}});
    }
    return *sum_;
}

const BrokerTexts& BrokersSumPresentation::texts() const {
    if (!texts_) {
        texts_ =
            sum() ? allBrokersTexts(*sum(), DateText::shared(), Clock::now(), fidelity_.figures())
                  : BrokerTexts{};
    }
    return *texts_;
}

}  // namespace holdara::views
