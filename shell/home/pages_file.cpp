#include "shell/home/pages_file.h"

#include "platform/binary_records.h"

namespace {

// The shortest record: a page index and two empty strings.
constexpr int smallest_record = 4 + 1 + 1;

} // namespace

std::optional<std::vector<PageRecord>> read_page_records(InputStream& input) {
    int count = 0;
    if (!read_int(input, count, 4) || count < 0) {
        return std::nullopt;
    }
    if (count > (input.size() - input.tell()) / smallest_record) {
        return std::nullopt;
    }
    std::vector<PageRecord> records;
    for (int i = 0; i < count; ++i) {
        PageRecord record;
        int page = 0;
        if (!read_int(input, page, 4) || !read_wstring(input, record.type) ||
            !read_wstring(input, record.parameter)) {
            return std::nullopt;
        }
        if (page > page_index_limit) {
            return std::nullopt;
        }
        record.page = page;
        records.push_back(std::move(record));
    }
    return records;
}
