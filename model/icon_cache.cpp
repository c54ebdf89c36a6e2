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

// Icon handles do not outlive the run that wrote the file, so an entry is taken only while its
// position names an icon already in the vector: at start, with the vector empty, the file is
// checked and nothing is restored. The count read is never used to allocate.
bool IconCache::load(InputStream& input) {
    int count = 0;
    if (!read_int(input, count, 4) || count < 0) {
        return false;
    }
    for (int entry = 0; entry < count; ++entry) {
        std::u16string key;
        int position = 0;
        if (!read_wstring(input, key) || !read_int(input, position, 4)) {
            return false;
        }
        if (position >= 0 && static_cast<std::size_t>(position) < icons_.size() &&
            static_cast<std::size_t>(entry) < icons_.size()) {
            index_[key] = position;
        }
    }
    return true;
}
