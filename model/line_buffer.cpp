#include "model/line_buffer.h"

#include "ce/tapi/line.h"

#include <cstring>

LineBuffer::LineBuffer() {
    resize(step);
}

bool LineBuffer::resize(DWORD size) {
    if (size > max_size) {
        return false;
    }
    size_ = size;
    words_.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    words_[0] = size;
    return true;
}

LONG LineBuffer::fill_while_too_small(const std::function<LONG(void*)>& query) {
    LONG result = query(data());
    while (result == LINEERR_STRUCTURETOOSMALL && resize(size_ + step)) {
        result = query(data());
    }
    return result;
}

LONG LineBuffer::fill_while_short(const std::function<LONG(void*)>& query) {
    LONG result = query(data());
    while (needed_size() > total_size() && resize(size_ + step)) {
        result = query(data());
    }
    return result;
}

std::u16string LineBuffer::text_at(DWORD offset, DWORD size) const {
    if (size == 0 || offset > size_ || size > size_ - offset) {
        return {};
    }
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), reinterpret_cast<const std::byte*>(words_.data()) + offset,
                text.size() * sizeof(char16_t));
    return text;
}
