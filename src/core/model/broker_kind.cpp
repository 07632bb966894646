/*
 * Maps each broker kind to its translated title and its stored raw name, and a raw name back to
 * its kind.
 */
#include "model/broker_kind.h"

#include <QCoreApplication>

namespace holdara {

QString brokerTitle(BrokerKind kind) {
    return kind == BrokerKind::publicBroker ? QCoreApplication::translate("BrokerKind", "Public")
                                            : QCoreApplication::translate("BrokerKind", "Fidelity");
}

std::string_view rawValue(BrokerKind kind) {
    switch (kind) {
        case BrokerKind::fidelity:
            return "fidelity";
        case BrokerKind::publicBroker:
            return "public";
    }
    // Reached only for a value outside the enum; it falls back to the first kind's name.
    return "fidelity";
}

// A linear search over allBrokerKinds; an unknown name gives none.
std::optional<BrokerKind> brokerKindFromRaw(std::string_view raw) {
    for (BrokerKind kind : allBrokerKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

}  // namespace holdara
