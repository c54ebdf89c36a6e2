/*
 * Filters by lowercased base name as paths arrive; both callbacks answer true, whether or not a
 * path is kept.
 */
#include "skin_ui/skin/skin_file_collector.h"

#include "platform/paths.h"
#include "platform/wide_text.h"

bool SkinFileCollector::on_file(const std::u16string& path) {
    if (to_lower(get_base_name(path)) != u"splash") {
        paths.push_back(path);
    }
    return true;
}

bool SkinFileCollector::on_folder(const std::u16string& /*path*/) {
    return true;
}
