/*
 * Gives each distinct text a number by open addressing over stored hashes, with the texts held in
 * order so that a number minus one indexes its text. The table doubles before it is half full, and
 * UTF-8 input that is short ASCII is looked up without building a Qt string first.
 */
#include "fidelity/text_ids.h"

#include <algorithm>
#include <array>

#include "base/utf8_text.h"

namespace holdara {

namespace {

// Hashes UTF-16 units, then folds the high bits down, since slots are chosen by the low bits
// alone.
uint32_t hashOf(QStringView text) {
    uint32_t h = 2166136261u;
    for (QChar c : text) h = (h ^ c.unicode()) * 16777619u;
    return h ^ (h >> 16);
}

// Texts are short: compared in place rather than through Qt's general compare.
bool sameText(const QString& stored, QStringView text) {
    return stored.size() == text.size() &&
           std::equal(text.begin(), text.end(), stored.constBegin());
}

}  // namespace

uint32_t TextIds::idOf(QStringView text) {
    // Growing before half full keeps an empty slot in the table, so the probe loop below always
    // ends.
    if (texts_.size() * 2 >= slots_.size()) grow();
    const uint32_t hash = hashOf(text);
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.id == 0) {
            texts_.push_back(text.toString());
            // The id is the text's index plus one, so the first new text gets 1 and 0 stays free
            // to mark empty slots.
            slot = {hash, uint32_t(texts_.size())};
            return slot.id;
        }
        if (slot.hash == hash && sameText(texts_[slot.id - 1], text)) return slot.id;
    }
}

uint32_t TextIds::idOfUtf8(std::string_view utf8) {
    // Account numbers and symbols are short and plain: widened in place,
    // they need no Qt copy unless they are new.
    std::array<char16_t, 64> wide;
    // ASCII bytes widen to the same UTF-16 units toQString would give, so both paths hash and
    // compare alike; a byte of 0x80 or more, or more than 64 bytes, takes the general path.
    if (utf8.size() <= wide.size()) {
        size_t n = 0;
        for (char c : utf8) {
            if (static_cast<unsigned char>(c) >= 0x80) break;
            wide[n++] = char16_t(c);
        }
        if (n == utf8.size()) return idOf(QStringView(wide.data(), qsizetype(n)));
    }
    return idOf(toQString(utf8));
}

void TextIds::grow() {
    // The first table has 64 slots; later ones double, keeping the size a power of two for the
    // mask.
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2, Slot{0, 0});
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    // Entries are re-placed from their stored hashes without touching the texts, and every id
    // stays as it was.
    for (const Slot& slot : old) {
        if (slot.id == 0) continue;
        size_t at = slot.hash & mask;
        while (slots_[at].id != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

}  // namespace holdara
