#pragma once

#include <simdjson.h>

#include <QList>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "fidelity/captured_page.h"
#include "fidelity/fidelity_position_walk.h"
#include "json/json_types.h"
#include "model/portfolio_snapshot.h"

namespace holdara {

// Decoded response bodies, with the documents their values point into.
struct DecodedResponses {
    std::vector<std::unique_ptr<simdjson::dom::document>> documents;
    std::vector<json::Element> values;
};

struct SnapshotTotals {
    double value = 0;
    double day = 0;
    double percent = 0;

    bool operator==(const SnapshotTotals&) const = default;
};

// Turns a captured positions page into the Fidelity snapshot. Pure apart
// from the clock and the diagnostic dump; safe to run on any thread.
struct FidelityCaptureParser {
    static constexpr const char* dumpFileName = "fidelity-last-capture.json";
    static constexpr size_t dumpedResponses = 8;
    static constexpr size_t dumpedCharacters = 80'000;

    // Never fails: malformed answers are skipped one by one.
    static PortfolioSnapshot snapshot(const CapturedPage& page);

    // The bodies that parse as a JSON object or array, in order.
    static DecodedResponses decode(const std::vector<CapturedNetwork>& captured);
    // Parses one body into `document`; the root when it is an object or an
    // array. `scratch` holds the body's text while it is parsed, when it
    // has to be copied or unescaped first.
    static std::optional<json::Element> parseResponse(simdjson::dom::parser& parser,
                                                      simdjson::dom::document& document,
                                                      const CapturedText& text,
                                                      std::string& scratch);

    static QList<Position> named(QList<Position> positions, const AccountNames& names);
    static SnapshotTotals totals(const QList<Position>& positions,
                                 std::optional<ContextBalance> context);
    static PortfolioSnapshot emptySnapshot(const CapturedPage& page);
    // Leaves the first captured answers in the app group for inspection.
    static void dumpCaptures(const CapturedPage& page);
    // The dump's content.
    static QByteArray dumpContent(const CapturedPage& page);

    // The first `count` user-perceived characters of UTF-8 text.
    static std::string_view firstCharacters(std::string_view text, size_t count);
};

}  // namespace holdara
