/*
 * Keeps plain and upper-cased Qt copies of UTF-8 texts in one direct-mapped table of 1024 entries,
 * allocated on first lookup; a lookup that misses replaces whatever entry held that slot.
 */
#include "fidelity/text_cache.h"

#include "base/utf8_text.h"

namespace holdara {

QString TextCache::find(std::string_view utf8, bool upper) {
    // Upper and plain lookups hash from different seeds, so the same bytes usually land in
    // different slots; the stored flag is still checked because slots can clash.
    uint32_t h = upper ? 0x9E3779B9u : 2166136261u;
    for (char c : utf8) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    if (!entries_) entries_ = std::make_unique<Entry[]>(size);
    Entry& entry = entries_[h % size];
    if (entry.used && entry.upper == upper && entry.key == utf8) return entry.value;

    QString value = toQString(utf8);
    if (upper) value = std::move(value).toUpper();
    entry.key.assign(utf8);
    entry.value = value;
    entry.upper = upper;
    entry.used = true;
    return value;
}

}  // namespace holdara
