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
// `padded`: snapshotParsePadding bytes past the text's end may be read, which
// spares the parser a copy of it.
inline constexpr qsizetype snapshotParsePadding = 64;
PortfolioSnapshot decodeSnapshot(std::string_view json, bool padded = false);

}  // namespace holdara
