/*
 * Checks the registry functions against the database of a scratch device root. Each test sets up a
 * ScratchDevice before its first registry call, and Key, set and query wrap the raw calls so that
 * handles are closed and values compare as plain bytes. Work with more than one process goes
 * through the registry_client program, which shares the database file with the test but none of
 * its memory. HandEdit and the sqlite3 tool change the same file with plain SQL, behind the
 * registry's back.
 */
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/registry/registry.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

// An open key, closed when the test is done with it.
class Key {
public:
    // Holds no handle yet: result_ starts as an error, so the destructor closes nothing. open()
    // fills both fields in afterwards.
    Key() = default;
    // Creates the key when it is missing and opens it otherwise, so a test that must not create
    // anything goes through open() instead. A failure is not reported here; the caller checks
    // result().
    Key(HKEY from, const char16_t* subkey, DWORD* disposition = nullptr) {
        result_ = RegCreateKeyExW(from, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key_, disposition);
    }
    // Closes the handle just when the call that should have filled it succeeded. This runs for
    // stranded keys too, whose handles still have to be given back.
    ~Key() {
        if (result_ == ERROR_SUCCESS) {
            RegCloseKey(key_);
        }
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Opens without creating and asks for read access. The pointer returned is not null even when
    // the key is missing, so callers look at result(). It is a unique_ptr because the object
    // cannot be copied.
    static std::unique_ptr<Key> open(HKEY from, const char16_t* subkey) {
        auto key = std::make_unique<Key>();
        key->result_ = RegOpenKeyExW(from, subkey, 0, KEY_READ, &key->key_);
        return key;
    }

    LONG result() const { return result_; }
    // Lets a Key stand wherever an HKEY is expected. The handle stays owned by the Key; a
    // temporary passed straight to query_dword lives until the whole expression is done, which is
    // long enough.
    operator HKEY() const { return key_; }

private:
    HKEY key_ = nullptr;
    LONG result_ = ERROR_INVALID_HANDLE;
};

// Takes the type and the bytes separately, so that a test can store data that does not fit its
// type, such as a REG_DWORD of two bytes.
LONG set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Lays the text out low byte first, as registry strings are: "hello" becomes 5 * 2 + 2 = 12 bytes
// with its nul. Nuls inside the view are kept, and with_nul = false gives a string stored without
// an end mark.
Bytes utf16_bytes(std::u16string_view text, bool with_nul = true) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    if (with_nul) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

// The value's type and bytes; the type is REG_NONE and the bytes empty when the query fails.
std::pair<DWORD, Bytes> query(HKEY key, const char16_t* name) {
    DWORD type = REG_NONE;
    // The first call passes no buffer and learns the size; the second fetches the data. Should
    // another process make the value longer in between, the second call fails and the value counts
    // as missing.
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return {REG_NONE, {}};
    }
    Bytes data(size);
    if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
        return {REG_NONE, {}};
    }
    // The second call sets size again, so a value that became shorter between the calls leaves no
    // stale bytes at the end.
    data.resize(size);
    return {type, data};
}

// Gives nothing unless the type is REG_DWORD and there are exactly four bytes, so a missing value,
// another type and a short one all look alike to the caller.
std::optional<DWORD> query_dword(HKEY key, const char16_t* name) {
    auto [type, data] = query(key, name);
    if (type != REG_DWORD || data.size() != 4) {
        return std::nullopt;
    }
    // The top byte is widened to DWORD before the shift, since a BYTE is promoted to int and 0x80
    // << 24 does not fit there. The bytes D2 04 00 00 give 0xD2 + 0x400 = 1234.
    return DWORD(data[0] | data[1] << 8 | data[2] << 16 | DWORD(data[3]) << 24);
}

// The inverse of query_dword: 1234 becomes D2 04 00 00.
Bytes dword_bytes(DWORD value) {
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

// Runs a program to its end and returns what wait gives, which the tests compare with exit code 0.
// The start is checked with EXPECT because the ASSERT macros need a function that returns void.
int run(const std::filesystem::path& program, const std::vector<std::string>& args) {
    test::SpawnedProcess process(program, args);
    EXPECT_TRUE(process.started()) << program;
    return process.wait(60s);
}

TEST(Registry, QueryReportsSizeAndTypeAndAsksForMoreRoomWithoutTouchingTheBuffer) {
    test::ScratchDevice device;
    Key key(HKEY_CURRENT_USER, u"Software\\TALO");
    ASSERT_EQ(key.result(), ERROR_SUCCESS);
    ASSERT_EQ(set(key, u"Skin", REG_SZ, utf16_bytes(u"hello")), ERROR_SUCCESS);

    DWORD type = REG_NONE;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Skin", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Five letters and the nul, two bytes each.
    EXPECT_EQ(size, 12u);

    // The filler shows whether a call that fails for lack of room has written part of the value.
    Bytes small(4, 0xAA);
    type = REG_NONE;
    // Four bytes offered for a value of twelve: the call fails, yet still reports the type and the
    // full size, so that a caller can allocate and try again.
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Skin", nullptr, &type, small.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(small, Bytes(4, 0xAA));

    Bytes exact(12);
    size = 12;
    EXPECT_EQ(RegQueryValueExW(key, u"Skin", nullptr, nullptr, exact.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(exact, utf16_bytes(u"hello"));

    // Marker values: a query for a missing name must leave both outputs as they were.
    type = 77;
    size = 77;
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(size, 77u);
    // A buffer without a size is refused, as the call could not know how much room there is.
    EXPECT_EQ(RegQueryValueExW(key, u"Skin", nullptr, nullptr, exact.data(), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST(Registry, KeysAndValueNamesMatchIgnoringCaseBeyondAscii) {
    test::ScratchDevice device;
    DWORD disposition = 0;
    {
        // Capital letters outside ASCII, one Latin and five Greek. Folding that handled ASCII
        // alone would miss them below and report a newly created key.
        Key key(HKEY_LOCAL_MACHINE, u"Software\\\u00C4rger\\\u03A3\u039F\u03A6\u0399\u0391",
                &disposition);
        ASSERT_EQ(key.result(), ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
        ASSERT_EQ(set(key, u"\u00D6l", REG_DWORD, dword_bytes(5)), ERROR_SUCCESS);
    }
    Key again(HKEY_LOCAL_MACHINE, u"SOFTWARE\\\u00E4RGER\\\u03C3\u03BF\u03C6\u03B9\u03B1",
              &disposition);
    ASSERT_EQ(again.result(), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(query_dword(again, u"\u00F6L"), 5u);

    // Writing under another case replaces the value rather than adding a second one.
    ASSERT_EQ(set(again, u"\u00F6l", REG_DWORD, dword_bytes(6)), ERROR_SUCCESS);
    EXPECT_EQ(query_dword(again, u"\u00D6L"), 6u);
    EXPECT_EQ(RegDeleteValueW(again, u"\u00D6L"), ERROR_SUCCESS);
    // The delete before this one used the other case. Finding nothing now shows that the two
    // spellings were one value.
    EXPECT_EQ(RegDeleteValueW(again, u"\u00F6l"), ERROR_FILE_NOT_FOUND);

    // Other roots are other trees.
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Software\\\u00C4rger")->result(),
              ERROR_FILE_NOT_FOUND);
}

TEST(Registry, ValuesComeBackByteForByteAfterTheDatabaseIsReopened) {
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    // The odd ones are data a converting store could spoil: a dword of two bytes, text with no nul
    // or one in the middle, half a surrogate pair, an odd number of bytes. The inner nuls need a
    // view with an explicit length, or the literal would end at the first. For "multi" the five
    // units already end in a nul and utf16_bytes adds the second, which closes the list: 12 bytes.
    const std::vector<Case> cases = {
        {u"dword", REG_DWORD, dword_bytes(0xFFFFFFFE)},
        {u"short dword", REG_DWORD, {1, 2}},
        {u"text", REG_SZ, utf16_bytes(u"Gr\u00FC\u00DFe \u263A")},
        {u"empty text", REG_SZ, utf16_bytes(u"")},
        {u"text without nul", REG_SZ, utf16_bytes(u"abc", false)},
        {u"text with inner nul", REG_SZ, utf16_bytes(std::u16string_view(u"a\0b", 3))},
        {u"unpaired surrogate", REG_SZ, utf16_bytes(u"x\xD800")},
        {u"odd length", REG_SZ, {0x41, 0, 0x42}},
        {u"expand", REG_EXPAND_SZ, utf16_bytes(u"%windows%\\x")},
        {u"multi", REG_MULTI_SZ, utf16_bytes(std::u16string_view(u"a\0bc\0", 5))},
        {u"binary", REG_BINARY, {0, 0xFF, 0x10}},
        {u"empty binary", REG_BINARY, {}},
        {u"", REG_NONE, {7}},
    };
    test::ScratchDevice device;
    {
        Key key(HKEY_CURRENT_USER, u"Types");
        ASSERT_EQ(key.result(), ERROR_SUCCESS);
        for (const auto& c : cases) {
            ASSERT_EQ(set(key, c.name, c.type, c.data), ERROR_SUCCESS);
        }
    }
    {
        // Working in another device root closes this one's database; coming back reopens it.
        test::ScratchDevice elsewhere;
        EXPECT_EQ(Key(HKEY_CURRENT_USER, u"Other").result(), ERROR_SUCCESS);
        // The second root must have a tree of its own, not a view of the first.
        EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Types")->result(), ERROR_FILE_NOT_FOUND);
    }
    auto key = Key::open(HKEY_CURRENT_USER, u"types");
    ASSERT_EQ(key->result(), ERROR_SUCCESS);
    for (const auto& c : cases) {
        // query also answers REG_NONE when it fails, so for the case stored with that type it is
        // the data, the single byte 7, that proves the value was found.
        const auto [type, data] = query(*key, c.name);
        EXPECT_EQ(type, c.type) << std::string(c.name, c.name + std::u16string_view(c.name).size());
        EXPECT_EQ(data, c.data) << std::string(c.name, c.name + std::u16string_view(c.name).size());
    }
    // A null name is the default value.
    EXPECT_EQ(query(*key, nullptr).second, Bytes{7});
}

TEST(Registry, DeletingAKeyTakesItsSubkeysAndValuesAndStrandsItsOpenHandles) {
    test::ScratchDevice device;
    // One call makes both levels, so deleting the outer key has a subkey with a value to take
    // along.
    Key inner(HKEY_CURRENT_USER, u"Gone\\Inner");
    ASSERT_EQ(inner.result(), ERROR_SUCCESS);
    ASSERT_EQ(set(inner, u"v", REG_DWORD, dword_bytes(1)), ERROR_SUCCESS);
    // A neighbour that must survive, to show that the delete stays within its own tree.
    Key kept(HKEY_CURRENT_USER, u"Kept");

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"gone"), ERROR_SUCCESS);
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Gone\\Inner")->result(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Gone")->result(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Kept")->result(), ERROR_SUCCESS);
    // The handle itself is still open, but the key behind it is gone: reading finds nothing, and
    // writing reports the deletion instead of bringing the key back.
    EXPECT_EQ(query(inner, u"v").first, REG_NONE);
    EXPECT_EQ(set(inner, u"v", REG_DWORD, dword_bytes(2)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Gone"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
}

TEST(Registry, ForeignClosedAndStaleKeysAreRefused) {
    test::ScratchDevice device;
    // Predefined keys are sign-extended constants. Going through a 32-bit LONG turns 0x80000005
    // negative, so a 64-bit LONG_PTR holds 0xFFFFFFFF80000005.
    const auto current_config =
        reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000005)));
    HKEY result = nullptr;
    DWORD size = 0;
    EXPECT_EQ(RegCreateKeyExW(current_config, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &result, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(nullptr, u"Software", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(current_config, u"x", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(current_config, u"x", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);
    // Refused calls must not leave a database behind, so the handle has to be checked before the
    // file is made.
    EXPECT_FALSE(std::filesystem::exists(device.host("registry.db")));

    // A baseline rather than a fixed number, as the process may hold other handles already.
    const std::size_t handles = ce::open_handle_count();
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &result, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(ce::open_handle_count(), handles + 1);
    EXPECT_EQ(RegCloseKey(result), ERROR_SUCCESS);
    EXPECT_EQ(ce::open_handle_count(), handles);
    EXPECT_EQ(RegCloseKey(result), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(result, u"x", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds but has no effect: the very next call still uses it.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    // A key of one device root never reaches into another's database.
    Key old(HKEY_CURRENT_USER, u"A");
    ASSERT_EQ(set(old, u"v", REG_DWORD, dword_bytes(1)), ERROR_SUCCESS);
    test::ScratchDevice elsewhere;
    // Makes a key of the same name in the new root. If the old handle were looked up there by its
    // path, the write below would land in this key instead of failing.
    EXPECT_EQ(Key(HKEY_CURRENT_USER, u"A").result(), ERROR_SUCCESS);
    EXPECT_EQ(query(old, u"v").first, REG_NONE);
    EXPECT_EQ(set(old, u"v", REG_DWORD, dword_bytes(2)), ERROR_KEY_DELETED);
}

TEST(Registry, AFileThatIsNoDatabaseIsReportedAsBad) {
    test::ScratchDevice device;
    // The stream is a temporary, so the text is flushed and the file closed before the registry
    // opens it.
    std::ofstream(device.host("registry.db")) << "this is not a database, just some text";
    HKEY result = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &result, nullptr),
              ERROR_BADDB);
}

// Runs SQL on a registry file through a connection of its own, as a hand edit would.
class HandEdit {
public:
    explicit HandEdit(const std::filesystem::path& file) {
        // Creates the file when it is missing, which the link test relies on. The result is not
        // looked at here; a failed open shows when run() returns something other than SQLITE_OK.
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~HandEdit() { sqlite3_close_v2(db_); }
    HandEdit(const HandEdit&) = delete;
    HandEdit& operator=(const HandEdit&) = delete;

    // Takes several statements separated by semicolons and stops at the first that fails. Rows are
    // dropped, so a SELECT tells no more than whether it could run.
    int run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

TEST(Registry, TheFileAndItsCompanionsArePrivateAndNeverReachedThroughALink) {
    test::ScratchDevice device;
    // With this umask a file created as 0644 would stay 0644, so the 0600 checked below has to
    // come from the registry itself. The umask belongs to the whole process and is therefore put
    // back.
    const mode_t previous = ::umask(022);
    {
        Key key(HKEY_CURRENT_USER, u"Software\\TALO");
        ASSERT_EQ(set(key, u"Log", REG_DWORD, dword_bytes(1)), ERROR_SUCCESS);
    }
    ::umask(previous);
    // SQLite removes the -wal and -shm files when the last connection closes cleanly. They can be
    // checked here because the database stays open after the Key is gone.
    for (const char* name : {"registry.db", "registry.db-wal", "registry.db-shm"}) {
        struct stat info {};
        ASSERT_EQ(::stat(device.host(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }

    test::ScratchDevice linked;
    const auto other = linked.host("other.db");
    // The temporary closes its connection at the end of the statement. What the link points to is
    // thus a valid database, so a refusal cannot be put down to a bad file.
    ASSERT_EQ(HandEdit(other).run("CREATE TABLE mine (x)"), SQLITE_OK);
    std::filesystem::create_symlink(other, linked.host("registry.db"));
    EXPECT_NE(Key(HKEY_CURRENT_USER, u"A").result(), ERROR_SUCCESS);
    HandEdit look(other);
    // The query needs a table named keys, which would exist had the registry followed the link and
    // set up its schema in the other file.
    EXPECT_NE(look.run("SELECT * FROM keys"), SQLITE_OK) << "the registry's tables were made";
}

TEST(Registry, ACellInAFormItsTypeIsNeverStoredInIsAMissingValue) {
    test::ScratchDevice device;
    Key key(HKEY_CURRENT_USER, u"Software\\TALO");
    ASSERT_EQ(set(key, u"Good", REG_DWORD, dword_bytes(5)), ERROR_SUCCESS);
    HandEdit edit(device.host("registry.db"));
    // Type 4 is REG_DWORD and 1 is REG_SZ. The first five rows do not fit their type: text for a
    // number, 4294967296, which is one more than 32 bits hold, a negative number, a real, and an
    // integer where text belongs. The sixth is a blob of four bytes, low byte first, and is valid.
    ASSERT_EQ(
        edit.run(
            "INSERT INTO key_values (key, name, folded, type, data) "
            "SELECT id, 'Text', 'text', 4, '0' FROM keys WHERE folded = 'talo' UNION ALL "
            "SELECT id, 'Wide', 'wide', 4, 4294967296 FROM keys WHERE folded = 'talo' UNION ALL "
            "SELECT id, 'Negative', 'negative', 4, -1 FROM keys WHERE folded = 'talo' UNION ALL "
            "SELECT id, 'Real', 'real', 4, 1.0 FROM keys WHERE folded = 'talo' UNION ALL "
            "SELECT id, 'Number', 'number', 1, 7 FROM keys WHERE folded = 'talo' UNION ALL "
            "SELECT id, 'Bytes', 'bytes', 4, x'07000000' FROM keys WHERE folded = 'talo'"),
        SQLITE_OK);
    for (const char16_t* name : {u"Text", u"Wide", u"Negative", u"Real", u"Number"}) {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size),
                  ERROR_FILE_NOT_FOUND)
            << std::string(name, name + std::char_traits<char16_t>::length(name));
    }
    // Bad cells must not spoil the good ones beside them in the same key.
    EXPECT_EQ(query_dword(key, u"Good"), 5u);
    EXPECT_EQ(query_dword(key, u"Bytes"), 7u); // raw bytes stand for any type
}

TEST(RegistryProcesses, AWriteLockHeldElsewhereStallsNoRead) {
    test::ScratchDevice device;
    {
        Key key(HKEY_CURRENT_USER, u"Software\\TALO");
        ASSERT_EQ(set(key, u"Log", REG_DWORD, dword_bytes(3)), ERROR_SUCCESS);
    }
    HandEdit edit(device.host("registry.db"));
    // BEGIN IMMEDIATE takes the write lock at once, and the update stays uncommitted until the
    // ROLLBACK below.
    ASSERT_EQ(edit.run("BEGIN IMMEDIATE; UPDATE key_values SET data = 4"), SQLITE_OK);
    test::SpawnedProcess reader(test::test_program("registry_client"),
                                {"get-dword", "Software\\TALO", "Log"});
    // The reader must neither wait for the lock nor see the uncommitted 4. It is a new process, so
    // the 3 comes from the file and not from memory.
    EXPECT_EQ(reader.read_line(60s), "3");
    EXPECT_EQ(reader.wait(60s), 0);
    EXPECT_EQ(edit.run("ROLLBACK"), SQLITE_OK);
}

TEST(RegistryProcesses, ARegistryTheUserMayOnlyReadIsRead) {
    struct Case {
        const char* name;
        mode_t file_mode;
        bool folder_writable;
    };
    const Case cases[] = {
        {"a read-only file", 0444, true},
        {"a read-only folder", 0644, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDevice device;
        // Written by a process that is gone, so that nothing waits in a -wal file.
        ASSERT_EQ(
            run(test::test_program("registry_client"), {"set-dword", "Software\\TALO", "Log", "6"}),
            0);
        // Root may write anything: as root, the reader is the user nobody, who owns the file
        // and, where the folder is writable, the folder.
        const bool root = ::geteuid() == 0;
        // The same user id that registry_client takes on for "as-nobody".
        const uid_t reader = root ? 65534 : ::geteuid();
        const auto file = device.host("registry.db");
        const auto folder = device.root();
        ASSERT_EQ(::chown(file.c_str(), reader, reader), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file_mode), 0);
        // A group of -1 leaves the group unchanged. In the read-only case the folder stays with
        // the user running the test.
        ASSERT_EQ(::chown(folder.c_str(), c.folder_writable ? reader : ::geteuid(), -1), 0);
        // Nobody is neither owner nor group member of a folder that root keeps, so 0755 already
        // bars it from writing. Without root the reader is the owner, and the write bit itself has
        // to go: 0555. In such a folder SQLite cannot create companion files next to the database.
        ASSERT_EQ(::chmod(folder.c_str(), c.folder_writable || root ? 0755 : 0555), 0);
        std::vector<std::string> words = {"get-dword", "Software\\TALO", "Log"};
        if (root) {
            words.insert(words.begin(), "as-nobody");
        }
        test::SpawnedProcess client(test::test_program("registry_client"), words);
        EXPECT_EQ(client.read_line(60s), "6");
        EXPECT_EQ(client.wait(60s), 0);
        // Undoes the change, since without write permission on the folder its owner could not
        // remove the files in it unless running as root.
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), -1), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    }
}

TEST(RegistryProcesses, ValuesWrittenHereAreReadByANewProcessAndBack) {
    test::ScratchDevice device;
    {
        Key key(HKEY_CURRENT_USER, u"Software\\TALO");
        ASSERT_EQ(set(key, u"Log", REG_DWORD, dword_bytes(1234)), ERROR_SUCCESS);
    }
    // Asks in another case than the one written, so folding has to agree between processes as
    // well.
    test::SpawnedProcess reader(test::test_program("registry_client"),
                                {"get-dword", "software\\talo", "LOG"});
    EXPECT_EQ(reader.read_line(30s), "1234");
    EXPECT_EQ(reader.wait(30s), 0);

    EXPECT_EQ(
        run(test::test_program("registry_client"), {"set-dword", "Software\\TALO", "First", "9"}),
        0);
    EXPECT_EQ(query_dword(Key(HKEY_CURRENT_USER, u"Software\\TALO"), u"First"), 9u);
}

TEST(RegistryProcesses, WritersAtOnceLoseNoValue) {
    // Three processes that start together also open the new database together: each must leave
    // the others' shared index and locks alone.
    test::ScratchDevice device;
    // Values per writer. registry_client puts value i in key i % 5, so each key ends up with 30
    // from each of the three writers, 450 in all.
    constexpr int count = 150;
    const std::vector<std::string> tags = {"a", "b", "c"};
    {
        // All writers are started before the first is waited for; waiting inside the first loop
        // would run them one after another and test nothing.
        std::vector<std::unique_ptr<test::SpawnedProcess>> writers;
        for (const auto& tag : tags) {
            writers.push_back(std::make_unique<test::SpawnedProcess>(
                test::test_program("registry_client"),
                std::vector<std::string>{"race", tag, std::to_string(count)}));
        }
        for (auto& writer : writers) {
            EXPECT_EQ(writer->wait(120s), 0);
        }
    }
    for (int k = 0; k < 5; ++k) {
        const std::u16string subkey = u"Software\\Race\\K" + std::u16string(1, u'0' + k);
        auto key = Key::open(HKEY_CURRENT_USER, subkey.c_str());
        ASSERT_EQ(key->result(), ERROR_SUCCESS);
        // Walks the same spread as the writers: for k = 2 the names are a2, a7 and so on to a147,
        // and likewise for b and c.
        for (int i = k; i < count; i += 5) {
            for (const auto& tag : tags) {
                std::u16string name(tag.begin(), tag.end());
                for (char digit : std::to_string(i)) {
                    name.push_back(static_cast<char16_t>(digit));
                }
                // Each value equals its own index, so a lost write and one that landed under the
                // wrong name both show.
                EXPECT_EQ(query_dword(*key, name.c_str()), DWORD(i));
            }
        }
    }
}

TEST(RegistryProcesses, AChangeByAnotherProcessIsSeenAtTheNextCall) {
    test::ScratchDevice device;
    Key key(HKEY_CURRENT_USER, u"Software\\TALO");
    ASSERT_EQ(set(key, u"Log", REG_DWORD, dword_bytes(0)), ERROR_SUCCESS);
    for (DWORD round = 1; round <= 10; ++round) {
        // Read twice so that the answer is the cached one when the other process writes.
        EXPECT_EQ(query_dword(key, u"Log"), round - 1);
        // Goes through a second, newly opened handle, so that the path lookup is repeated as well
        // as the value query.
        EXPECT_EQ(query_dword(Key(HKEY_CURRENT_USER, u"Software\\TALO"), u"Log"), round - 1);
        ASSERT_EQ(run(test::test_program("registry_client"),
                      {"set-dword", "Software\\TALO", "Log", std::to_string(round)}),
                  0);
        // The same handle as before the write, without reopening: what this process remembers must
        // be found stale by the call itself. In round 1 the answer goes from 0 to 1.
        EXPECT_EQ(query_dword(key, u"Log"), round);
    }
    // A key made by the other process is found too, although this one looked for it before.
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Software\\TALO\\New")->result(), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(
        run(test::test_program("registry_client"), {"set-dword", "Software\\TALO\\New", "x", "1"}),
        0);
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Software\\TALO\\New")->result(), ERROR_SUCCESS);
}

TEST(RegistryProcesses, TheSqliteToolReadsAndEditsTheRegistryAndTheChangeIsSeenAtOnce) {
    const std::filesystem::path tool = "/usr/bin/sqlite3";
    // The tool is not installed everywhere, and its absence says nothing about the registry.
    if (!std::filesystem::exists(tool)) {
        GTEST_SKIP() << "no sqlite3 tool";
    }
    test::ScratchDevice device;
    Key key(HKEY_CURRENT_USER, u"Software\\TALO");
    ASSERT_EQ(set(key, u"Log", REG_DWORD, dword_bytes(1)), ERROR_SUCCESS);
    EXPECT_EQ(query_dword(key, u"Log"), 1u);
    const std::string db = device.host("registry.db").string();
    {
        test::SpawnedProcess select(tool,
                                    {db, "SELECT k.name, v.name, v.type, v.data FROM key_values v "
                                         "JOIN keys k ON k.id = v.key"});
        // The names keep the case they were written in, and the dword is stored as a plain integer
        // that can be read and edited by hand. One row comes back, as the database holds one
        // value.
        EXPECT_EQ(select.read_line(30s), "TALO|Log|4|1");
        EXPECT_EQ(select.wait(30s), 0);
    }
    // Matches on the folded column, which holds the name in lower case whatever way it was
    // written.
    EXPECT_EQ(run(tool, {db, "UPDATE key_values SET data = 7 WHERE folded = 'log'"}), 0);
    EXPECT_EQ(query_dword(key, u"Log"), 7u);
    EXPECT_EQ(
        run(tool, {db, "INSERT INTO key_values (key, name, folded, type, data) "
                       "SELECT id, 'Skin', 'skin', 1, 'dark' FROM keys WHERE folded = 'talo'"}),
        0);
    // The text was inserted without an end mark, yet the query returns it as UTF-16 with one: (4 +
    // 1) * 2 = 10 bytes.
    EXPECT_EQ(query(key, u"SKIN"), std::make_pair(REG_SZ, utf16_bytes(u"dark")));
}

} // namespace
