// The icon cache on its own: what it answers for keys, the bytes of its file, and what its reader
// makes of damaged files.
#include "model/icon_cache.h"

#include "platform/memory_input_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes bytes until `room` is used up, then takes only what still fits.
class ByteSink : public OutputStream {
public:
    explicit ByteSink(std::size_t room = SIZE_MAX)
        : room_(room) {}

    int write(const void* buffer, int n) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        const auto taken = std::min(static_cast<std::size_t>(n), room_ - this->bytes.size());
        this->bytes.insert(this->bytes.end(), bytes, bytes + taken);
        return static_cast<int>(taken);
    }
    bool is_open() override { return true; }

    Bytes bytes;

private:
    std::size_t room_;
};

MemoryInputStream input_of(const Bytes& bytes) {
    return MemoryInputStream(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
}

HICON fake_icon(std::uintptr_t n) {
    return reinterpret_cast<HICON>(n);
}

// A cache whose keys went in out of order, one of them twice: the file lists them by key, each
// with its latest position.
IconCache known_cache() {
    IconCache cache;
    cache.add(fake_icon(1), u"b");
    cache.add(nullptr, u"a");
    cache.add(fake_icon(3), u"b");
    cache.add(nullptr, std::u16string(200, u'x'));
    return cache;
}

Bytes known_cache_bytes() {
    Bytes bytes = {0x03, 0x00, 0x00, 0x00,                    // three entries
                   0x01, 'a',  0x00, 0x01, 0x00, 0x00, 0x00,  // "a" at 1
                   0x01, 'b',  0x00, 0x02, 0x00, 0x00, 0x00}; // "b" at 2
    // 200 units need the two-byte count behind the prefix 0xFE.
    bytes.insert(bytes.end(), {0xFE, 200, 0x00});
    for (int i = 0; i < 200; ++i) {
        bytes.insert(bytes.end(), {'x', 0x00});
    }
    bytes.insert(bytes.end(), {0x03, 0x00, 0x00, 0x00});
    return bytes;
}

TEST(IconCache, TellsAnAbsentKeyFromOneStoredWithoutAnIcon) {
    IconCache cache = known_cache();
    EXPECT_EQ(cache.get(u"b"), fake_icon(3));
    EXPECT_EQ(cache.get(u"a"), nullptr);
    EXPECT_TRUE(cache.contains(u"a"));
    EXPECT_EQ(cache.get(u"c"), nullptr);
    EXPECT_FALSE(cache.contains(u"c"));
    // Keys match exactly.
    EXPECT_FALSE(cache.contains(u"B"));
    // A key added again keeps its old icon in the vector.
    EXPECT_EQ(cache.size(), 4u);
}

TEST(IconCache, SavesItsEntriesInKeyOrderWithTheirLatestPositions) {
    ByteSink empty;
    EXPECT_TRUE(IconCache{}.save(empty));
    EXPECT_EQ(empty.bytes, (Bytes{0x00, 0x00, 0x00, 0x00}));

    ByteSink sink;
    EXPECT_TRUE(known_cache().save(sink));
    EXPECT_EQ(sink.bytes, known_cache_bytes());
}

TEST(IconCache, SaveStopsAtTheFirstWriteThatFails) {
    const Bytes whole = known_cache_bytes();
    // Short in the count, in a key, in a position and in the last unit of the long key.
    for (std::size_t room : {std::size_t{2}, std::size_t{5}, std::size_t{9}, whole.size() - 5}) {
        ByteSink sink(room);
        EXPECT_FALSE(known_cache().save(sink)) << room;
        EXPECT_LE(sink.bytes.size(), room);
    }
}

TEST(IconCache, LoadAcceptsWhatSaveWroteAndRestoresNothing) {
    IconCache cache;
    auto input = input_of(known_cache_bytes());
    EXPECT_TRUE(cache.load(input));
    // The positions named icons of the run that wrote the file; none is taken over.
    EXPECT_FALSE(cache.contains(u"a"));
    EXPECT_FALSE(cache.contains(u"b"));
    EXPECT_EQ(cache.size(), 0u);

    auto empty = input_of({0x00, 0x00, 0x00, 0x00});
    EXPECT_TRUE(cache.load(empty));

    // Nor does it disturb a cache that holds icons already.
    IconCache filled = known_cache();
    auto again = input_of(known_cache_bytes());
    EXPECT_TRUE(filled.load(again));
    EXPECT_EQ(filled.size(), 4u);
    EXPECT_EQ(filled.get(u"b"), fake_icon(3));
}

TEST(IconCache, LoadRefusesShortAndDamagedFiles) {
    const Bytes whole = known_cache_bytes();
    // Every cut of a sound file is refused.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        IconCache cache;
        auto input = input_of(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_FALSE(cache.load(input)) << "cut at " << length;
    }
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        // A count far beyond what the bytes can hold is refused before any entry is read.
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // A key whose count claims more units than follow.
        {"huge key", {0x01, 0x00, 0x00, 0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0x00}},
        {"bad key prefix", {0x01, 0x00, 0x00, 0x00, 0xFB, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"negative position", {0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [what, bytes] : damaged) {
        IconCache cache;
        auto input = input_of(bytes);
        EXPECT_FALSE(cache.load(input)) << what;
        EXPECT_EQ(cache.size(), 0u) << what;
    }
}

} // namespace
