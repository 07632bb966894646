#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace holdara {

// Qt copies of UTF-8 texts that repeat (account numbers, symbols, names):
// a repeat shares the copy made the first time instead of converting and
// allocating again. Small and direct-mapped: a clash only costs a new copy.
class TextCache {
public:
    QString text(std::string_view utf8) { return find(utf8, false); }
    // The text upper-cased as QString::toUpper does.
    QString upper(std::string_view utf8) { return find(utf8, true); }

private:
    static constexpr size_t size = 1024;
    struct Entry {
        std::string key;
        QString value;
        bool upper = false;
        bool used = false;
    };
    QString find(std::string_view utf8, bool upper);

    std::unique_ptr<Entry[]> entries_;
};

}  // namespace holdara
