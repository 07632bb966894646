#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdara {

// A captured page's JSON text with its long texts left in place: each JSON
// string of `minLength` bytes or more (as written, escapes included) stands
// in `text` as a short placeholder, so that parsing the skeleton costs little
// whatever the answers' size, and the answers are unescaped one at a time,
// only when read, straight from the page's bytes.
//
// The skeleton is made only of pages that read exactly as a parse of the
// whole text would: valid UTF-8, and long strings whose escapes are all
// plain (no lone surrogate) and that hold no raw control character. For any
// other page there is none, and the page is read whole.
struct PageSkeleton {
    static constexpr size_t minLength = 64;

    std::string text;                       // with the JSON parser's padding after it
    std::vector<std::string_view> strings;  // the long strings' contents, as written in the page

    static std::optional<PageSkeleton> of(std::string_view json);
    // The long string the skeleton's string `value` stands for, if it is a placeholder.
    std::optional<std::string_view> longString(std::string_view value) const;
};

// The contents of a JSON string, as PageSkeleton found them, unescaped into
// `buffer`, with room for the JSON parser's padding after them.
std::string_view unescapeInto(std::string_view escaped, std::string& buffer);
// The same as a text of its own.
std::string unescaped(std::string_view escaped);

}  // namespace holdara
