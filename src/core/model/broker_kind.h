#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace holdara {

enum class BrokerKind { fidelity, publicBroker };

inline constexpr std::array<BrokerKind, 2> allBrokerKinds{BrokerKind::fidelity,
                                                          BrokerKind::publicBroker};

// "Fidelity" or "Public", as every surface titles the broker.
QString brokerTitle(BrokerKind kind);

// The raw value names files, settings keys and the JSON member.
std::string_view rawValue(BrokerKind kind);
std::optional<BrokerKind> brokerKindFromRaw(std::string_view raw);

// The fixed text naming the Public broker inside user-facing messages.
inline constexpr std::string_view publicBrandText = "Public.com";

}  // namespace holdara
