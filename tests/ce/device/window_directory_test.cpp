#include "ce/device/window_directory.h"
#include "ce/kernel/owned_fd.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// The record is rewritten in place: a shorter handle after a longer one leaves nothing of it.
TEST(WindowDirectory, TheForegroundRecordHoldsTheHandleWrittenLast) {
    test::ScratchDevice device;
    auto directory = ce::WindowDirectory::current();
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->foreground(), 0u);
    for (const std::uint64_t handle : {std::uint64_t{0x26d400004}, std::uint64_t{7}, UINT64_MAX,
                                       std::uint64_t{0}, std::uint64_t{12}}) {
        ASSERT_TRUE(directory->set_foreground(handle));
        EXPECT_EQ(directory->foreground(), handle);
    }
}

// A link standing where the record belongs is replaced by a record, and nothing is written
// through it.
TEST(WindowDirectory, ALinkInPlaceOfTheForegroundRecordIsReplaced) {
    test::ScratchDevice device;
    auto directory = ce::WindowDirectory::current();
    ASSERT_TRUE(directory);
    ASSERT_TRUE(directory->set_foreground(1));
    const std::filesystem::path record = directory->path() / "foreground";
    const std::filesystem::path target = device.host("Temp/target");
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target) << "keep";
    std::filesystem::remove(record);
    std::filesystem::create_symlink(target, record);
    ASSERT_TRUE(directory->set_foreground(42));
    EXPECT_EQ(directory->foreground(), 42u);
    EXPECT_FALSE(std::filesystem::is_symlink(record));
    std::string text;
    std::ifstream(target) >> text;
    EXPECT_EQ(text, "keep");
}

// A program stopped while it holds the record's lock (or one that takes it and never lets go)
// holds nobody up: writers replace the record whole, readers read it as it stands.
TEST(WindowDirectory, ARecordLockNeverLetGoHoldsNobodyUp) {
    test::ScratchDevice device;
    auto directory = ce::WindowDirectory::current();
    ASSERT_TRUE(directory);
    ASSERT_TRUE(directory->set_foreground(3));
    const std::filesystem::path record = directory->path() / "foreground";
    // Declared before the holder, so that a failed check lets go of the lock before it waits.
    std::future<std::uint64_t> reading;
    std::future<std::uint64_t> writing;
    ce::OwnedFd holder(::open(record.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(holder);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    reading = std::async(std::launch::async, [&] { return directory->foreground(); });
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reading.get(), 3u);
    writing = std::async(std::launch::async, [&] {
        return directory->set_foreground(9) ? directory->foreground() : 0;
    });
    ASSERT_EQ(writing.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(writing.get(), 9u);
}

// Readers beside writers that keep switching between a long handle and a short one see one of
// the handles written, never a mixture of two.
TEST(WindowDirectory, ReadersBesideWritersSeeOnlyHandlesWritten) {
    test::ScratchDevice device;
    auto directory = ce::WindowDirectory::current();
    ASSERT_TRUE(directory);
    constexpr std::uint64_t long_handle = 18'446'744'073'709'551'000u;
    constexpr std::uint64_t short_handle = 5;
    ASSERT_TRUE(directory->set_foreground(short_handle));
    std::atomic<bool> done{false};
    std::atomic<int> strays{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer) {
        threads.emplace_back([&, writer] {
            for (int i = 0; i < 2000; ++i) {
                directory->set_foreground((i + writer) % 2 ? long_handle : short_handle);
            }
        });
    }
    std::thread reader([&] {
        while (!done.load()) {
            const std::uint64_t seen = directory->foreground();
            if (seen != long_handle && seen != short_handle) {
                ++strays;
            }
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    done = true;
    reader.join();
    EXPECT_EQ(strays.load(), 0);
}

} // namespace
