// A variable-size record of the telephony (device capabilities, call information): a zeroed buffer
// whose total-size field holds its size, grown in steps of 1000 bytes while the platform wants
// more, never past a bound, so that a platform that is never content cannot keep the program
// asking. Texts inside the record are read only where they lie within the buffer.
#pragma once

#include "ce/kernel/win_types.h"

#include <functional>
#include <string>
#include <vector>

class LineBuffer {
public:
    static constexpr DWORD step = 1000;
    static constexpr DWORD max_size = 64 * step;

    LineBuffer();

    // The buffer as the record the platform fills; its first field is the total size.
    void* data() { return words_.data(); }
    template <class Record>
    const Record& record() const {
        return *reinterpret_cast<const Record*>(words_.data());
    }
    DWORD total_size() const { return size_; }
    DWORD needed_size() const { return words_[1]; }

    // Asks `query` to fill the buffer, again with a buffer one step larger while it answers
    // LINEERR_STRUCTURETOOSMALL. The last answer.
    LONG fill_while_too_small(const std::function<LONG(void*)>& query);
    // Asks `query` to fill the buffer, again with a buffer one step larger while the record's
    // needed size exceeds its total size. The last answer.
    LONG fill_while_short(const std::function<LONG(void*)>& query);

    // The text of `size` bytes at byte `offset` of the record: (size - 1) / 2 UTF-16 units, the
    // last unit of the size being the terminating zero. Empty when the size is 0 or the text does
    // not lie wholly within the buffer.
    std::u16string text_at(DWORD offset, DWORD size) const;

private:
    // A zeroed buffer of `size` bytes; false (nothing changed) past the bound.
    bool resize(DWORD size);

    DWORD size_ = 0;
    std::vector<DWORD> words_; // DWORD-aligned, as the records are
};
