#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdara {

// One response the page scripts captured.
struct CapturedNetwork {
    std::optional<std::string> url;   // request address, or a label such as "dom:positions"
    std::optional<std::string> text;  // the body, expected to be JSON

    bool operator==(const CapturedNetwork&) const = default;
};

// Everything the page-read script collected from the positions page.
struct CapturedPage {
    std::string href;
    std::optional<std::string> title;
    bool hasPassword = false;
    std::vector<CapturedNetwork> captured;  // oldest first
    std::optional<std::string> text;        // the rendered text of the page body

    // Reads the page-read script's JSON text. Throws DecodingError when it is
    // not JSON, or a member is missing or of the wrong type.
    static CapturedPage decode(std::string_view json);

    bool operator==(const CapturedPage&) const = default;
};

}  // namespace holdara
