#pragma once

#include <QString>
#include <string_view>

namespace holdara {

// Qt text of UTF-8 bytes, such as a string simdjson hands out or a fixed
// text. Invalid sequences become U+FFFD.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

}  // namespace holdara
