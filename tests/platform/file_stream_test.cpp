/*
 * Takes FileStream through its read, create, append and update modes and compares each result with
 * the file on the host. Failures show in the return values: 0 from the calls that count bytes,
 * false from the others. Where a test checks written contents, the stream has been closed by the
 * end of its block first. The last test puts a link to a file outside the device and expects
 * reading alone to follow it.
 */
#include "platform/file_stream.h"

#include "tests/support/host_file.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Cuts the string to the count that read returned, so a read near the end gives a shorter one:
// asking for 10 bytes with 3 left gives 3.
std::string read_some(FileStream& stream, int n) {
    std::string bytes(static_cast<std::size_t>(n), '\0');
    bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), n)));
    return bytes;
}

TEST(FileStream, ReadModeNeedsAnExistingFile) {
    test::ScratchDevice device;
    FileStream missing(u"/Temp/missing.txt", FileStream::mode_read);
    char byte = 0;
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.size(), 0);
    EXPECT_EQ(missing.read(&byte, 1), 0);
    EXPECT_EQ(missing.write("x", 1), 0);
    EXPECT_EQ(missing.skip(3), 0);
    EXPECT_EQ(missing.tell(), 0);
    EXPECT_FALSE(missing.seek_to(0));
    EXPECT_FALSE(missing.flush());
    // A failed open for reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(device.host("Temp/missing.txt")));

    test::put_file(device.host("Temp/data.bin"), "0123456789");
    FileStream stream(u"%my_documents%/../temp/DATA.bin", FileStream::mode_read);
    ASSERT_TRUE(stream.is_open());
    EXPECT_EQ(stream.size(), 10);
    EXPECT_EQ(read_some(stream, 3), "012");
    // Skipping moves on from where the last read stopped: 3 + 4 = 7, which leaves "789" for the
    // next read.
    EXPECT_EQ(stream.skip(4), 4);
    EXPECT_EQ(stream.tell(), 7);
    EXPECT_EQ(read_some(stream, 10), "789");
    EXPECT_EQ(stream.read(&byte, 0), 0);
    EXPECT_EQ(stream.skip(5), 5); // past the end is allowed
    EXPECT_EQ(stream.tell(), 15);
    EXPECT_EQ(read_some(stream, 1), "");
    EXPECT_EQ(stream.skip(-20), 0); // before the start is not
    // 15 - 20 would be -5, so the skip is refused as a whole and the position stays, not clamped
    // to 0.
    EXPECT_EQ(stream.tell(), 15);
    EXPECT_TRUE(stream.seek_to(2));
    EXPECT_EQ(read_some(stream, 2), "23");
    EXPECT_FALSE(stream.seek_to(-1));
    EXPECT_EQ(stream.write("x", 1), 0); // opened for reading only
    EXPECT_EQ(test::file_contents(device.host("Temp/data.bin")), "0123456789");
}

TEST(FileStream, CreateModeStartsAnEmptyFile) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/out.bin"), "old contents");
    {
        FileStream stream(u"/Temp/out.bin", FileStream::mode_create);
        ASSERT_TRUE(stream.is_open());
        // The old contents are gone as soon as the file is opened, before the first write.
        EXPECT_EQ(stream.size(), 0);
        EXPECT_EQ(stream.write("new", 3), 3);
        EXPECT_EQ(stream.write("", 0), 0);
        char byte;
        EXPECT_EQ(stream.read(&byte, 1), 0); // opened for writing only
        EXPECT_TRUE(stream.flush());
    }
    EXPECT_EQ(test::file_contents(device.host("Temp/out.bin")), "new");

    FileStream fresh(u"\\Temp\\made.bin", FileStream::mode_create);
    EXPECT_TRUE(fresh.is_open());
    EXPECT_TRUE(std::filesystem::exists(device.host("Temp/made.bin")));
    // Create mode makes a missing file but not a missing folder.
    FileStream nowhere(u"\\Missing\\made.bin", FileStream::mode_create);
    EXPECT_FALSE(nowhere.is_open());
}

TEST(FileStream, AppendModeWritesAtTheEnd) {
    test::ScratchDevice device;
    test::put_file(device.host("Temp/log.txt"), "one\n");
    {
        FileStream stream(u"/Temp/log.txt", FileStream::mode_append);
        ASSERT_TRUE(stream.is_open());
        // The position starts at the length of the old contents, the 4 bytes of "one\n".
        EXPECT_EQ(stream.tell(), 4);
        EXPECT_EQ(stream.write("two\n", 4), 4);
    }
    {
        FileStream made(u"/Temp/new.txt", FileStream::mode_append);
        ASSERT_TRUE(made.is_open());
        EXPECT_EQ(made.write("first", 5), 5);
    }
    EXPECT_EQ(test::file_contents(device.host("Temp/log.txt")), "one\ntwo\n");
    EXPECT_EQ(test::file_contents(device.host("Temp/new.txt")), "first");
}

TEST(FileStream, UpdateModeReadsAndWritesInPlace) {
    // The values 7 and -1 must act just like mode_update.
    for (int mode : {FileStream::mode_update, 7, -1}) {
        SCOPED_TRACE(mode);
        test::ScratchDevice device;
        test::put_file(device.host("Temp/db"), "abcdef");
        {
            FileStream stream(u"/Temp/db", mode);
            ASSERT_TRUE(stream.is_open());
            EXPECT_EQ(stream.tell(), 0);
            EXPECT_EQ(read_some(stream, 2), "ab");
            // Reads and writes share one position: after two bytes read, the write replaces "cd"
            // at offset 2.
            EXPECT_EQ(stream.write("XY", 2), 2);
            EXPECT_EQ(stream.size(), 6);
            // Seeking to 8 in a file of 6 bytes succeeds and does not grow it. The one-byte write
            // then makes the size 9, with offsets 6 and 7 filled with zeros.
            EXPECT_TRUE(stream.seek_to(8));
            EXPECT_EQ(stream.write("!", 1), 1);
            EXPECT_EQ(stream.size(), 9);
        }
        // The length of 9 is given because the string would otherwise end at the first zero byte.
        EXPECT_EQ(test::file_contents(device.host("Temp/db")), std::string("abXYef\0\0!", 9));
        FileStream made(u"/Temp/other", mode);
        EXPECT_TRUE(made.is_open());
        EXPECT_EQ(made.size(), 0);
    }
}

TEST(FileStream, WritingNeverFollowsALinkOutOfTheDevice) {
    test::ScratchDevice device;
    // The link's target sits beside the device's root, under a name made from the root's own.
    const auto outside = device.root().parent_path() / (device.root().filename().string() + "-x");
    test::put_file(outside, "keep");
    std::filesystem::create_symlink(outside, device.host("Temp/redirect.txt"));
    for (int mode : {FileStream::mode_create, FileStream::mode_append, FileStream::mode_update}) {
        SCOPED_TRACE(mode);
        FileStream stream(u"/Temp/redirect.txt", mode);
        // The open itself must fail; a create mode that followed the link would already have
        // emptied the outside file.
        EXPECT_FALSE(stream.is_open());
        EXPECT_EQ(stream.write("gone", 4), 0);
    }
    FileStream reader(u"/Temp/redirect.txt", FileStream::mode_read);
    EXPECT_EQ(read_some(reader, 10), "keep");
    EXPECT_EQ(test::file_contents(outside), "keep");
    // This file is not under the device's root, so the test removes it itself.
    std::filesystem::remove(outside);
}

} // namespace
