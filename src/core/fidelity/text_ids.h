#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

namespace holdara {

// Small numbers for texts, so that keys made of texts compare and hash as
// integers. Numbers start at 1 and follow the order of first appearance;
// equal texts always get the same number.
class TextIds {
public:
    uint32_t idOf(QStringView text);
    // The number of the text these UTF-8 bytes spell.
    uint32_t idOfUtf8(std::string_view utf8);
    const QString& text(uint32_t id) const { return texts_[id - 1]; }
    size_t size() const { return texts_.size(); }

private:
    struct Slot {
        uint32_t hash;
        uint32_t id;  // 0: empty
    };
    void grow();

    std::vector<QString> texts_;
    std::vector<Slot> slots_;  // open addressing; a power of two in size
};

}  // namespace holdara
