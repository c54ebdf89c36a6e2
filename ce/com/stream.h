// Byte streams of the component runtime, and a stream over bytes held in memory.
#pragma once

#include "ce/com/unknown.h"

#include <cstdint>
#include <vector>

// {0C733A30-2A1C-11CE-ADE5-00AA0044773D}
inline constexpr IID IID_ISequentialStream = {
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream = {
    0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
inline constexpr HRESULT STG_E_CANTSAVE = static_cast<HRESULT>(0x80030103);

class ISequentialStream : public IUnknown {
public:
    // Up to `size` bytes; S_FALSE when fewer than asked were left. `read` may be null.
    virtual HRESULT Read(void* bytes, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* bytes, ULONG size, ULONG* written) = 0;

protected:
    ~ISequentialStream() = default;
};

class IStream : public ISequentialStream {
public:
    // STG_E_INVALIDFUNCTION for a position before the start; `position` may be null.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;

protected:
    ~IStream() = default;
};

namespace ce {

// A read-only stream over its own copy of the bytes; writing fails with STG_E_CANTSAVE. Null when
// memory runs out.
IStream* create_memory_stream(std::vector<std::uint8_t> bytes);

// Every byte left in the stream, up to `limit`; false (and no bytes) when the stream fails or holds
// more than the limit.
bool read_whole_stream(IStream* stream, std::size_t limit, std::vector<std::uint8_t>& bytes);

} // namespace ce
