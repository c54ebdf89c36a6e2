// Icon handles by key (.lnk paths, control-panel keys, any file an icon is made from), in the order
// they were added. The cache does not own its icons: it never destroys them.
//
// Its file, "settings_cache.db", little-endian: an int32 count N, then N entries in ascending key
// order, each the key as a binary string and the int32 position of its icon in the vector of the
// run that wrote it.
#pragma once

#include "ce/user/window.h"
#include "platform/input_stream.h"
#include "platform/output_stream.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IconCache {
public:
    // The icon stored for the key; null when the key is absent or was stored without an icon.
    HICON get(const std::u16string& key) const;
    // Whether anything, an icon or a null one, is stored for the key.
    bool contains(const std::u16string& key) const;
    // Points the key at a new position holding the icon (null included) and returns the icon. A key
    // added again keeps its old handle in the vector.
    HICON add(HICON icon, const std::u16string& key);
    // The number of icons held, those of keys added again included.
    std::size_t size() const { return icons_.size(); }

    // Writes the file format; false at the first write that fails.
    bool save(OutputStream& output) const;
    // Checks a file written by save: false for a short or malformed one. Restores nothing, since
    // the icons it indexed belonged to the run that wrote it; the cache stays as it was.
    bool load(InputStream& input);

private:
    std::vector<HICON> icons_;
    std::map<std::u16string, std::int32_t> index_;
};
