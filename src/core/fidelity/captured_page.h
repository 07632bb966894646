#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdara {

// A captured answer's body: its own text, or the contents of the JSON string
// that holds it inside the captured page, unescaped only when read (which
// keeps a large page from being copied answer by answer before it is read).
class CapturedText {
public:
    CapturedText(std::string text) : text_(std::move(text)) {}
    CapturedText(const char* text) : text_(text) {}
    // A JSON string's contents as the page writes them, plain escapes only
    // (see PageSkeleton); `contents` must outlive the text.
    static CapturedText escaped(std::string_view contents);

    // The text, with room for the JSON parser's padding after it: its own
    // bytes when they have that room, else a copy in `scratch`.
    std::string_view read(std::string& scratch) const;

    bool operator==(const CapturedText& other) const;

private:
    CapturedText() = default;

    std::string text_;
    std::optional<std::string_view> escaped_;
};

// One response the page scripts captured.
struct CapturedNetwork {
    std::optional<std::string> url;    // request address, or a label such as "dom:positions"
    std::optional<CapturedText> text;  // the body, expected to be JSON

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
    // not JSON, or a member is missing or of the wrong type. The answers'
    // bodies may be left in `json`, read only when the page is: `json` must
    // outlive the page.
    static CapturedPage decode(std::string_view json);

    bool operator==(const CapturedPage&) const = default;
};

}  // namespace holdara
