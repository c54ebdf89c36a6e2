#include "model/icon_cache.h"

#include "platform/binary_records.h"

HICON IconCache::get(const std::u16string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : icons_[static_cast<std::size_t>(found->second)];
}

bool IconCache::contains(const std::u16string& key) const {
    return index_.contains(key);
}

HICON IconCache::add(HICON icon, const std::u16string& key) {
    index_[key] = static_cast<std::int32_t>(icons_.size());
    icons_.push_back(icon);
    return icon;
}

bool IconCache::save(OutputStream& output) const {
    if (!write_int(output, static_cast<int>(index_.size()), 4)) {
        return false;
    }
    for (const auto& [key, position] : index_) {
        if (!write_wstring(output, key) || !write_int(output, position, 4)) {
            return false;
        }
    }
    return true;
}

// Icon handles do not outlive the run that wrote the file, and a position names an icon of that
// run's vector, so there is nothing a new run could take from it: the icons are made again as
// their keys are asked for. The file is read through to tell a sound one from a damaged one, and
// the cache is left as it was either way. A count is believed only as far as the bytes behind it
// can hold that many entries, so a damaged one costs no memory and no long loop.
bool IconCache::load(InputStream& input) {
    // The smallest entry: an empty key (one byte) and its position.
    constexpr int smallest_entry = 1 + 4;
    int count = 0;
    if (!read_int(input, count, 4) || count < 0 ||
        count > (input.size() - input.tell()) / smallest_entry) {
        return false;
    }
    std::u16string key;
    for (int entry = 0; entry < count; ++entry) {
        int position = 0;
        if (!read_wstring(input, key) || !read_int(input, position, 4) || position < 0) {
            return false;
        }
    }
    return true;
}
