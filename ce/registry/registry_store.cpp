#include "ce/registry/registry_store.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"
#include "ce/registry/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace ce {
namespace {

constexpr int busy_timeout_ms = 10000;

const char* const schema_sql = R"sql(
CREATE TABLE IF NOT EXISTS keys (
    id     INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded)
);
CREATE TABLE IF NOT EXISTS key_values (
    key    INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB,
    UNIQUE (key, folded)
);
INSERT OR IGNORE INTO keys (id, parent, name, folded) VALUES
    (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
    (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),
    (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
    (4, NULL, 'HKEY_USERS', 'hkey_users');
)sql";

DWORD error_from_sqlite(int result) {
    switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return ERROR_SUCCESS;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_SCHEMA:
        return ERROR_BADDB;
    case SQLITE_CANTOPEN:
        return ERROR_CANTOPEN;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_BUSY;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CONSTRAINT: // the key the row belongs to is gone
        return ERROR_KEY_DELETED;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// Makes a missing registry file before SQLite does, private to the user and never through a
// link: SQLite gives its -wal and -shm files the mode of the database file.
void make_private_file(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

// Whether commits wait in the -wal file that have not been merged into the database yet.
bool has_wal_data(const std::filesystem::path& file) {
    struct stat info {};
    const std::filesystem::path wal = file.string() + "-wal";
    return ::stat(wal.c_str(), &info) == 0 && info.st_size > 0;
}

// Switches the connection's database to WAL, as every writer keeps it.
DWORD use_wal(const SqliteDatabase& db) {
    // Switching a new file to WAL can meet another process doing the same; that conflict is not
    // always handed to the busy handler, so it is waited out here.
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms);
    for (;;) {
        SqliteStatement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal) {
            return error_from_sqlite(sqlite3_errcode(db.get()));
        }
        auto run = journal.run();
        const int result = run.step();
        if (result == SQLITE_ROW) {
            return run.column_text(0) == "wal" ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
        }
        if ((result & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() > give_up) {
            return error_from_sqlite(result);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Whether both tables and the four roots are there, read without a write lock.
DWORD has_schema(const SqliteDatabase& db, bool& complete) {
    complete = false;
    SqliteStatement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                               "name IN ('keys', 'key_values')");
    if (!tables) {
        return error_from_sqlite(sqlite3_errcode(db.get()));
    }
    {
        auto run = tables.run();
        const int result = run.step();
        if (result != SQLITE_ROW) {
            return error_from_sqlite(result);
        }
        if (run.column_int(0) != 2) {
            return ERROR_SUCCESS;
        }
    }
    SqliteStatement roots(db, "SELECT count(*) FROM keys WHERE id BETWEEN 1 AND 4 AND "
                              "parent IS NULL");
    if (!roots) {
        return ERROR_BADDB; // tables of another shape
    }
    auto run = roots.run();
    const int result = run.step();
    if (result != SQLITE_ROW) {
        return error_from_sqlite(result);
    }
    complete = run.column_int(0) == 4;
    return ERROR_SUCCESS;
}

// Calls f(component) for each non-empty '\'-separated component; stops at the first error.
template <class F>
DWORD for_each_component(std::u16string_view path, F&& f) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            if (const DWORD error = f(path.substr(start, end - start)); error != ERROR_SUCCESS) {
                return error;
            }
        }
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

bool has_components(std::u16string_view path) {
    return path.find_first_not_of(u'\\') != std::u16string_view::npos;
}

std::u16string units_of(std::span<const BYTE> data) {
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return units;
}

// The UTF-8 form of string data that ends in its only NUL and converts back unchanged.
std::optional<std::string> plain_text(std::span<const BYTE> data) {
    if (data.size() < 2 || data.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units = units_of(data);
    if (units.back() != u'\0') {
        return std::nullopt;
    }
    units.pop_back();
    if (units.find(u'\0') != std::u16string::npos) {
        return std::nullopt;
    }
    std::string text = to_utf8(units);
    if (from_utf8(text) != units) {
        return std::nullopt; // unpaired surrogates
    }
    return text;
}

// The bytes of a value cell in the form its type is stored in: an INTEGER only for a REG_DWORD
// that fits in 32 bits, TEXT only for the string types, a BLOB (or nothing) for any type.
// Nothing for a cell in another form (a hand edit that stored '0' as text, a real, a number of
// more than 32 bits): it is no value of its type.
std::optional<std::vector<BYTE>> stored_bytes(const SqliteStatement::Run& row, int column,
                                              DWORD type) {
    std::vector<BYTE> bytes;
    switch (row.column_type(column)) {
    case SQLITE_INTEGER: {
        const std::int64_t value = row.column_int(column);
        if (type != REG_DWORD || value < 0 || value > 0xFFFFFFFF) {
            return std::nullopt;
        }
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<BYTE>(value >> shift));
        }
        break;
    }
    case SQLITE_TEXT:
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            return std::nullopt;
        }
        for (char16_t unit : from_utf8(row.column_text(column))) {
            bytes.push_back(static_cast<BYTE>(unit & 0xFF));
            bytes.push_back(static_cast<BYTE>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        break;
    case SQLITE_BLOB: {
        auto blob = row.column_blob(column);
        bytes.assign(blob.begin(), blob.end());
        break;
    }
    case SQLITE_NULL:
        break;
    default:
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::unique_ptr<RegistryStore> RegistryStore::open(const std::filesystem::path& file,
                                                   DWORD& error) {
    make_private_file(file);
    // A registry the user may only read is still read: without write access, and at last
    // without even the shared index, as long as no unmerged commit waits in its -wal file.
    DWORD first_error = ERROR_SUCCESS;
    for (const auto access : {SqliteDatabase::Access::read_write, SqliteDatabase::Access::read_only,
                              SqliteDatabase::Access::immutable}) {
        if (access == SqliteDatabase::Access::immutable && has_wal_data(file)) {
            break;
        }
        DWORD attempt_error = ERROR_SUCCESS;
        if (auto store = open_as(file, access, attempt_error)) {
            error = ERROR_SUCCESS;
            return store;
        }
        if (first_error == ERROR_SUCCESS) {
            first_error = attempt_error;
        }
        if (attempt_error != ERROR_ACCESS_DENIED && attempt_error != ERROR_CANTOPEN) {
            break;
        }
    }
    error = first_error;
    return nullptr;
}

std::unique_ptr<RegistryStore> RegistryStore::open_as(const std::filesystem::path& file,
                                                      SqliteDatabase::Access access, DWORD& error) {
    auto store = std::make_unique<RegistryStore>(Passkey{});
    int result = SQLITE_OK;
    store->db_ = SqliteDatabase::open(file, access, result);
    if (!store->db_) {
        error = error_from_sqlite(result);
        return nullptr;
    }
    sqlite3_extended_result_codes(store->db_.get(), 1);
    sqlite3_busy_timeout(store->db_.get(), busy_timeout_ms);

    if (!store->db_.read_only() && (error = use_wal(store->db_)) != ERROR_SUCCESS) {
        return nullptr;
    }
    if ((result = store->db_.execute("PRAGMA foreign_keys=ON")) != SQLITE_OK) {
        error = error_from_sqlite(result);
        return nullptr;
    }
    // Reads take no write lock: the tables are made only when they are missing, so a write
    // transaction held elsewhere (a hand edit left open) stalls no program that only reads.
    bool complete = false;
    if ((error = has_schema(store->db_, complete)) != ERROR_SUCCESS) {
        return nullptr;
    }
    if (!complete) {
        if (store->db_.read_only()) {
            error = ERROR_BADDB;
            return nullptr;
        }
        SqliteTransaction transaction(store->db_);
        if ((result = transaction.begun()) != SQLITE_OK ||
            (result = store->db_.execute(schema_sql)) != SQLITE_OK ||
            (result = transaction.commit()) != SQLITE_OK) {
            error = error_from_sqlite(result);
            return nullptr;
        }
    }
    if ((error = store->prepare()) != ERROR_SUCCESS) {
        return nullptr;
    }
    // The connection has read in WAL mode by now, so its wal-index is mapped. An immutable
    // connection has no index: its reads are not cached.
    if (access != SqliteDatabase::Access::immutable) {
        store->watch_ = WalIndexWatch(store->db_.get());
    }
    error = ERROR_SUCCESS;
    return store;
}

DWORD RegistryStore::prepare() {
    select_child_ = SqliteStatement(db_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    insert_key_ =
        SqliteStatement(db_, "INSERT INTO keys (parent, name, folded) VALUES (?1, ?2, ?3)");
    delete_key_ = SqliteStatement(db_, "DELETE FROM keys WHERE id = ?1");
    select_value_ =
        SqliteStatement(db_, "SELECT type, data FROM key_values WHERE key = ?1 AND folded = ?2");
    upsert_value_ = SqliteStatement(
        db_, "INSERT INTO key_values (key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    delete_value_ = SqliteStatement(db_, "DELETE FROM key_values WHERE key = ?1 AND folded = ?2");
    const bool all = select_child_ && insert_key_ && delete_key_ && select_value_ &&
                     upsert_value_ && delete_value_;
    return all ? ERROR_SUCCESS : ERROR_BADDB; // tables of another shape
}

void RegistryStore::refresh_cache() {
    auto header = watch_.read();
    if (!header || !cache_header_ || *header != *cache_header_) {
        // The new header is read before anything is fetched under it, so the cache never holds
        // data older than the header it is checked against.
        cache_.clear();
        cache_header_ = header;
    }
}

const std::u16string& RegistryStore::fold(std::u16string_view name) {
    folded_.clear();
    for (char16_t unit : name) {
        folded_.push_back(to_lower_unit(unit));
    }
    return folded_;
}

void RegistryStore::drop_cache() {
    cache_.clear();
    cache_header_.reset();
}

DWORD RegistryStore::query_child(RegistryKeyId parent, const std::u16string& folded,
                                 std::optional<RegistryKeyId>& child) {
    auto run = select_child_.run();
    run.bind(1, parent).bind(2, to_utf8(folded));
    const int result = run.step();
    if (result == SQLITE_ROW) {
        child = run.column_int(0);
        return ERROR_SUCCESS;
    }
    child.reset();
    return result == SQLITE_DONE ? ERROR_SUCCESS : error_from_sqlite(result);
}

DWORD RegistryStore::find_key(RegistryKeyId from, std::u16string_view path, RegistryKeyId& key) {
    refresh_cache();
    RegistryKeyId current = from;
    const DWORD error = for_each_component(path, [&](std::u16string_view name) {
        const std::u16string& folded = fold(name);
        std::optional<RegistryKeyId> child;
        std::optional<RegistryKeyId>* cached = nullptr;
        if (cache_header_) {
            auto& children = cache_[current].children;
            if (auto found = children.find(folded); found != children.end()) {
                cached = &found->second;
            }
        }
        if (cached) {
            child = *cached;
        } else {
            if (const DWORD failed = query_child(current, folded, child); failed != ERROR_SUCCESS) {
                return failed;
            }
            if (cache_header_) {
                cache_[current].children.emplace(folded, child);
            }
        }
        if (!child) {
            return ERROR_FILE_NOT_FOUND;
        }
        current = *child;
        return ERROR_SUCCESS;
    });
    if (error == ERROR_SUCCESS) {
        key = current;
    }
    return error;
}

DWORD RegistryStore::resolve_for_write(RegistryKeyId from, std::u16string_view path, bool create,
                                       RegistryKeyId& key, bool& created) {
    RegistryKeyId current = from;
    created = false;
    const DWORD error = for_each_component(path, [&](std::u16string_view name) {
        const std::u16string folded = to_lower_text(name);
        std::optional<RegistryKeyId> child;
        if (const DWORD failed = query_child(current, folded, child); failed != ERROR_SUCCESS) {
            return failed;
        }
        if (child) {
            current = *child;
            created = false;
            return ERROR_SUCCESS;
        }
        if (!create) {
            return ERROR_FILE_NOT_FOUND;
        }
        auto run = insert_key_.run();
        run.bind(1, current).bind(2, to_utf8(name)).bind(3, to_utf8(folded));
        if (const int result = run.step(); result != SQLITE_DONE) {
            return error_from_sqlite(result);
        }
        current = sqlite3_last_insert_rowid(db_.get());
        created = true;
        return ERROR_SUCCESS;
    });
    if (error == ERROR_SUCCESS) {
        key = current;
    }
    return error;
}

DWORD RegistryStore::create_key(RegistryKeyId from, std::u16string_view path, RegistryKeyId& key,
                                bool& created) {
    const DWORD found = find_key(from, path, key);
    if (found != ERROR_FILE_NOT_FOUND) {
        created = false;
        return found;
    }
    // Another process may be making the same chain: look again under the write lock.
    drop_cache();
    SqliteTransaction transaction(db_);
    if (transaction.begun() != SQLITE_OK) {
        return error_from_sqlite(transaction.begun());
    }
    RegistryKeyId made = 0;
    if (const DWORD error = resolve_for_write(from, path, true, made, created);
        error != ERROR_SUCCESS) {
        return error;
    }
    if (const int result = transaction.commit(); result != SQLITE_OK) {
        return error_from_sqlite(result);
    }
    key = made;
    return ERROR_SUCCESS;
}

DWORD RegistryStore::delete_key(RegistryKeyId from, std::u16string_view path) {
    if (!has_components(path)) {
        return ERROR_INVALID_PARAMETER;
    }
    drop_cache();
    SqliteTransaction transaction(db_);
    if (transaction.begun() != SQLITE_OK) {
        return error_from_sqlite(transaction.begun());
    }
    RegistryKeyId key = 0;
    bool created = false;
    if (const DWORD error = resolve_for_write(from, path, false, key, created);
        error != ERROR_SUCCESS) {
        return error;
    }
    {
        auto run = delete_key_.run();
        run.bind(1, key);
        if (const int result = run.step(); result != SQLITE_DONE) {
            return error_from_sqlite(result);
        }
    }
    return error_from_sqlite(transaction.commit());
}

DWORD RegistryStore::get_value(RegistryKeyId key, std::u16string_view name,
                               const RegistryValue*& value) {
    refresh_cache();
    const std::u16string& folded = fold(name);
    std::optional<RegistryValue>* slot = nullptr;
    if (cache_header_) {
        auto& values = cache_[key].values;
        auto found = values.find(folded);
        if (found == values.end()) {
            found = values.emplace(folded, std::nullopt).first;
            slot = &found->second;
        } else {
            if (!found->second) {
                return ERROR_FILE_NOT_FOUND;
            }
            value = &*found->second;
            return ERROR_SUCCESS;
        }
    }
    auto run = select_value_.run();
    run.bind(1, key).bind(2, to_utf8(folded));
    const int result = run.step();
    if (result != SQLITE_ROW) {
        if (slot && result != SQLITE_DONE) {
            cache_[key].values.erase(folded); // an error is not an answer to keep
        }
        return result == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : error_from_sqlite(result);
    }
    const auto type = static_cast<DWORD>(run.column_int(0));
    auto bytes = stored_bytes(run, 1, type);
    if (!bytes) {
        return ERROR_FILE_NOT_FOUND; // kept in the cache as missing
    }
    RegistryValue& target = slot ? slot->emplace() : uncached_;
    target.type = type;
    target.data = std::move(*bytes);
    value = &target;
    return ERROR_SUCCESS;
}

DWORD RegistryStore::set_value(RegistryKeyId key, std::u16string_view name, DWORD type,
                               std::span<const BYTE> data) {
    drop_cache();
    const std::string folded = to_utf8(to_lower_text(name));
    auto run = upsert_value_.run();
    run.bind(1, key).bind(2, to_utf8(name)).bind(3, folded).bind(4, std::int64_t{type});
    std::optional<std::string> text;
    if (type == REG_DWORD && data.size() == 4) {
        run.bind(5,
                 std::int64_t{static_cast<std::uint32_t>(
                     data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24))});
    } else if ((type == REG_SZ || type == REG_EXPAND_SZ) && (text = plain_text(data))) {
        run.bind(5, std::string_view(*text));
    } else {
        run.bind(5, data);
    }
    const int result = run.step();
    return result == SQLITE_DONE ? ERROR_SUCCESS : error_from_sqlite(result);
}

DWORD RegistryStore::delete_value(RegistryKeyId key, std::u16string_view name) {
    drop_cache();
    auto run = delete_value_.run();
    run.bind(1, key).bind(2, to_utf8(to_lower_text(name)));
    if (const int result = run.step(); result != SQLITE_DONE) {
        return error_from_sqlite(result);
    }
    return sqlite3_changes(db_.get()) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

} // namespace ce
