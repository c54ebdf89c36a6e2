/*
 * Serves a byte vector as a read-only IStream, and drains an IStream back into a vector. The
 * memory stream keeps one position, which Read advances and Seek moves. read_whole_stream calls
 * nothing but Read, so it starts wherever the stream stands and leaves both rewinding and
 * releasing to its caller.
 */
#include "ce/com/stream.h"

#include "ce/com/com_object.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ce {
namespace {

class MemoryStream final : public ComObject<IStream> {
public:
    explicit MemoryStream(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IStream*>(this), id, out,
                               {IID_IStream, IID_ISequentialStream});
    }

    HRESULT Read(void* bytes, ULONG size, ULONG* read) override {
        if (bytes == nullptr && size != 0) {
            return E_POINTER;
        }
        // Seek may leave the position past the end; without this test the unsigned subtraction
        // would wrap to a huge count.
        const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const std::size_t count = std::min<std::size_t>(size, left);
        // A null `bytes` gets this far when size is 0, and memcpy must not be given a null pointer
        // even for no bytes.
        if (count != 0) {
            std::memcpy(bytes, bytes_.data() + position_, count);
        }
        position_ += count;
        if (read != nullptr) {
            *read = static_cast<ULONG>(count);
        }
        return count == size ? S_OK : S_FALSE;
    }

    HRESULT Write(const void*, ULONG, ULONG* written) override {
        if (written != nullptr) {
            *written = 0;
        }
        return STG_E_CANTSAVE;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        long long base = 0;
        if (origin == STREAM_SEEK_CUR) {
            base = static_cast<long long>(position_);
        } else if (origin == STREAM_SEEK_END) {
            base = static_cast<long long>(bytes_.size());
        } else if (origin != STREAM_SEEK_SET) {
            return STG_E_INVALIDFUNCTION;
        }
        // From base 10 a move of -10 lands on 0 and passes, while -11 is refused with the position
        // unchanged.
        if (move.QuadPart < -base) {
            return STG_E_INVALIDFUNCTION;
        }
        position_ = static_cast<std::size_t>(base + move.QuadPart);
        if (position != nullptr) {
            position->QuadPart = position_;
        }
        return S_OK;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

IStream* create_memory_stream(std::vector<std::uint8_t> bytes) {
    return new (std::nothrow) MemoryStream(std::move(bytes));
}

bool read_whole_stream(IStream* stream, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (stream == nullptr) {
        return false;
    }
    std::uint8_t chunk[16384];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(chunk, sizeof chunk, &read);
        // Checked before appending: a count above the chunk's size would make insert read beyond
        // the array. Exactly `limit` bytes still pass.
        if (FAILED(result) || read > sizeof chunk || bytes.size() + read > limit) {
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + read);
        // 16384 bytes fill the chunk with S_OK, so a second pass that reads 0 ends the loop.
        if (read == 0 || result == S_FALSE) {
            return true;
        }
    }
}

} // namespace ce
