#include "app/session_notices.h"

namespace holdara {

namespace {

std::size_t indexOf(BrokerKind broker) {
    return broker == BrokerKind::fidelity ? 0 : 1;
}

// The broker answered with figures (or, signed in, with a page it no longer
// knows): access is back. Every other state leaves the user as locked out as before.
bool endsTrouble(HealthState state) {
    switch (state) {
        case HealthState::current:
        case HealthState::stale:
        case HealthState::sourceChanged:
            return true;
        case HealthState::refreshing:
        case HealthState::offline:
        case HealthState::throttled:
        case HealthState::needsSignIn:
        case HealthState::needsSecret:
        case HealthState::sessionExpired:
        case HealthState::secretRejected:
        case HealthState::error:
            return false;
    }
    return false;
}

}  // namespace

HealthState SessionNotices::troubleOf(BrokerKind broker) {
    return broker == BrokerKind::fidelity ? HealthState::sessionExpired
                                          : HealthState::secretRejected;
}

void SessionNotices::assume(BrokerKind broker, HealthState state) {
    announced_[indexOf(broker)] = state == troubleOf(broker);
}

SessionNotices::Step SessionNotices::update(BrokerKind broker, HealthState state) {
    bool& announced = announced_[indexOf(broker)];
    if (state == troubleOf(broker)) {
        if (announced) return Step::none;
        announced = true;
        return Step::show;
    }
    if (announced && endsTrouble(state)) {
        announced = false;
        return Step::close;
    }
    return Step::none;
}

}  // namespace holdara
