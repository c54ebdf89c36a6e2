#include "skin_ui/skin/skin_file.h"

#include "skin_ui/skin/skin_element.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace skin_file {

std::size_t text_length(const unsigned char* at) {
    std::size_t length = 0;
    while (read_u16(at + 2 * length) != 0) {
        ++length;
    }
    return length;
}

int compare_name(std::u16string_view key, const unsigned char* name) {
    for (std::size_t i = 0;; ++i) {
        const std::uint16_t unit = read_u16(name + 2 * i);
        if (i == key.size()) {
            return unit == 0 ? 0 : -1;
        }
        if (unit == 0) {
            return 1;
        }
        if (key[i] != unit) {
            return key[i] < unit ? -1 : 1;
        }
    }
}

namespace {

class Checker {
public:
    Checker(const unsigned char* bytes, std::size_t size)
        : bytes_(bytes)
        , size_(size)
        , terminated_(size, 0)
        , reached_(size, 0)
        , seen_(size, 0) {
        // terminated_[p]: a NUL unit lies at p, p + 2, ... with both of its bytes in the file.
        for (std::size_t p = size; p-- > 0;) {
            if (p + 1 < size) {
                terminated_[p] = read_u16(bytes + p) == 0 || (p + 2 < size && terminated_[p + 2]);
            }
        }
        pictures_ = read_u32(bytes + picture_count);
        fonts_ = read_u32(bytes + font_count);
        strings_ = read_u32(bytes + string_count);
    }

    bool run() { return text_pool_ok() && tree_ok(); }

private:
    bool terminated(std::uint64_t offset) const {
        return offset < size_ && terminated_[static_cast<std::size_t>(offset)];
    }

    bool text_pool_ok() const {
        std::uint64_t at = read_u32(bytes_ + text_pool);
        const std::uint64_t texts = std::uint64_t{pictures_} + fonts_ + strings_;
        // Every text takes two bytes at least, so a count larger than the file fails quickly.
        for (std::uint64_t i = 0; i < texts; ++i) {
            if (!terminated(at)) {
                return false;
            }
            at += 2 * (text_length(bytes_ + at) + 1);
        }
        return true;
    }

    // The tree of named elements: every node inside the file and reached once.
    bool tree_ok() {
        std::vector<std::int32_t> pending{read_i32(bytes_ + root_offset)};
        while (!pending.empty()) {
            const std::int32_t node = pending.back();
            pending.pop_back();
            if (node == -1) {
                continue;
            }
            if (node < 0) {
                return false;
            }
            const auto at = static_cast<std::uint64_t>(node);
            if (at + node_size + SkinElement::record_size > size_ || !first_visit(seen_, at)) {
                return false;
            }
            const std::int32_t name = read_i32(bytes_ + at + node_name);
            if (name < 0 || !terminated(static_cast<std::uint64_t>(name)) ||
                !elements_ok(static_cast<std::uint32_t>(at + node_size))) {
                return false;
            }
            pending.push_back(read_i32(bytes_ + at + node_before));
            pending.push_back(read_i32(bytes_ + at + node_after));
        }
        return true;
    }

    // One element record on its own: inside the file with its child list and tables, the tables'
    // bounds in order and whole, every entry's name and index sound.
    bool record_ok(std::uint32_t offset) const {
        const std::uint64_t at = offset;
        if (at + SkinElement::record_size > size_) {
            return false;
        }
        const SkinElement element(bytes_ + at);
        if (at + SkinElement::record_size + 4 * std::uint64_t(element.child_count()) > size_) {
            return false;
        }
        std::uint16_t bounds[7];
        for (int i = 0; i < 7; ++i) {
            bounds[i] = read_u16(bytes_ + at + 2 * i);
        }
        for (int t = 0; t < SkinElement::table_count; ++t) {
            const auto table = static_cast<SkinElement::Table>(t);
            if (bounds[t + 1] < bounds[t] ||
                (bounds[t + 1] - bounds[t]) % SkinElement::entry_size(table) != 0) {
                return false;
            }
        }
        if (at + bounds[6] > size_) {
            return false;
        }
        for (int t = 0; t < SkinElement::table_count; ++t) {
            const auto table = static_cast<SkinElement::Table>(t);
            for (int i = 0, n = element.count(table); i < n; ++i) {
                if (!entry_ok(table, element.entry(table, i))) {
                    return false;
                }
            }
        }
        return true;
    }

    bool entry_ok(SkinElement::Table table, const unsigned char* entry) const {
        if (!terminated(read_u16(entry))) {
            return false;
        }
        switch (table) {
        case SkinElement::fonts: {
            const std::int32_t index = read_i32(entry + 4);
            return index >= 0 && static_cast<std::uint32_t>(index) < fonts_;
        }
        case SkinElement::strings:
            return read_u16(entry + 2) < strings_;
        case SkinElement::pictures:
            return entry[18] < pictures_;
        default:
            return true;
        }
    }

    // The records below one named element, depth first without recursion. Every record is
    // reached once in the whole file: a record that a second parent (or a second named element)
    // names again is refused, which also refuses cycles. Shared records would make the element
    // trees that forms build grow with the number of paths, not with the file: 40 levels of two
    // children that are one record stand for 2^39 elements. The path may not grow past the limit.
    bool elements_ok(std::uint32_t top) {
        struct Frame {
            std::uint32_t offset;
            int next_child;
        };
        std::vector<Frame> path;
        const auto reach = [&](std::uint32_t offset) {
            if (path.size() >= static_cast<std::size_t>(max_element_depth) || offset >= size_ ||
                !first_visit(reached_, offset) || !record_ok(offset)) {
                return false;
            }
            path.push_back({offset, 0});
            return true;
        };
        if (!reach(top)) {
            return false;
        }
        while (!path.empty()) {
            Frame& frame = path.back();
            const SkinElement element(bytes_ + frame.offset);
            if (frame.next_child < element.child_count()) {
                if (!reach(element.child_offset(frame.next_child++))) {
                    return false;
                }
                continue;
            }
            path.pop_back();
        }
        return true;
    }

    // Marks an offset of the file as visited; false when it was already.
    static bool first_visit(std::vector<std::uint8_t>& visited, std::uint64_t offset) {
        std::uint8_t& mark = visited[static_cast<std::size_t>(offset)];
        return std::exchange(mark, std::uint8_t{1}) == 0;
    }

    const unsigned char* bytes_;
    std::size_t size_;
    // Flags by file offset, a byte each: the checker reads them for every entry and record.
    std::vector<std::uint8_t> terminated_;
    std::uint32_t pictures_ = 0;
    std::uint32_t fonts_ = 0;
    std::uint32_t strings_ = 0;
    // The element records reached so far, and the nodes of the tree of named elements.
    std::vector<std::uint8_t> reached_;
    std::vector<std::uint8_t> seen_;
};

} // namespace

bool check(const unsigned char* bytes, std::size_t size) {
    if (size < header_size || std::memcmp(bytes, magic, sizeof magic) != 0) {
        return false;
    }
    return Checker(bytes, size).run();
}

} // namespace skin_file
