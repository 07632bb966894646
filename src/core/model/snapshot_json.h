#pragma once

#include <QByteArray>
#include <string_view>

#include "model/portfolio_snapshot.h"

namespace holdara {

// The snapshot file format shared by the application and the widgets: keys
// sorted, pretty-printed, absent optionals left out.
// Throws EncodingError when a number is not finite.
QByteArray encodeSnapshot(const PortfolioSnapshot& snapshot);

// Throws DecodingError when a required key is missing or mistyped, a raw value
// is unknown, or the date is not an internet date-time ("Bad date " + text).
PortfolioSnapshot decodeSnapshot(std::string_view json);

}  // namespace holdara
