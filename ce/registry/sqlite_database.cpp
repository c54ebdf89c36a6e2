/*
 * Wraps SQLite's C calls so that destructors release connections, statements and write
 * transactions. A connection is opened first and statements are prepared against it; an execution
 * then goes through a Run, which binds parameters, steps and reads columns. Failures come back as
 * SQLite result codes or as an object that tests false. Column views point into SQLite's own
 * memory, so they must be used or copied before the next step or the end of the Run.
 */
#include "ce/registry/sqlite_database.h"

#include <cctype>
#include <string>

namespace ce {

namespace {

// A file name as an SQLite URI: every byte outside the unreserved set percent-encoded.
std::string file_uri(const std::filesystem::path& file, const char* query) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // The byte is unsigned because std::isalnum is undefined for negative values and the shifts
    // below need 0 to 255. A space (0x20) becomes "%20" and '?' becomes "%3F"; left bare, '?'
    // would end the path and start the query.
    for (unsigned char byte : file.string()) {
        if (std::isalnum(byte) || byte == '/' || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            uri += static_cast<char>(byte);
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 0xF];
        }
    }
    return uri + "?" + query;
}

} // namespace

SqliteDatabase SqliteDatabase::open(const std::filesystem::path& file, Access access, int& result) {
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    std::string name = file.string();
    switch (access) {
    case Access::read_write:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Access::read_only:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = file_uri(file, "immutable=1");
        break;
    }
    sqlite3* raw = nullptr;
    result = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    SqliteDatabase db;
    db.db_.reset(raw); // a failed open still hands out a connection that must be closed
    if (result != SQLITE_OK) {
        // Closes the handle of a failed open, so the returned object tests false and `result`
        // alone carries the reason.
        db.db_.reset();
    }
    return db;
}

int SqliteDatabase::execute(const char* sql) const {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) ==
        SQLITE_OK) {
        statement_.reset(raw);
    } else {
        sqlite3_finalize(raw);
    }
}

SqliteStatement::Run::~Run() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::string_view utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
    // before step().
    sqlite3_bind_text64(statement_, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::bind(int index, std::span<const std::uint8_t> data) {
    // A zero-length blob, not NULL: an empty value is still a value.
    sqlite3_bind_blob64(statement_, index,
                        data.empty() ? "" : static_cast<const void*>(data.data()), data.size(),
                        SQLITE_TRANSIENT);
    return *this;
}

int SqliteStatement::Run::step() {
    return sqlite3_step(statement_);
}

std::string_view SqliteStatement::Run::column_text(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    // Asked for after the text pointer: sqlite3_column_text may convert the value to UTF-8, and
    // the size must be that of the converted form.
    const int size = sqlite3_column_bytes(statement_, index);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

std::span<const std::uint8_t> SqliteStatement::Run::column_blob(int index) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
    const int size = sqlite3_column_bytes(statement_, index);
    return data ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size))
                : std::span<const std::uint8_t>();
}

SqliteTransaction::SqliteTransaction(const SqliteDatabase& db)
    : db_(db)
    , begun_(db.execute("BEGIN IMMEDIATE"))
    , open_(begun_ == SQLITE_OK) {}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        db_.execute("ROLLBACK");
    }
}

int SqliteTransaction::commit() {
    // A failed COMMIT, such as one that finds the database busy, leaves `open_` set, so the
    // destructor still rolls back.
    const int result = db_.execute("COMMIT");
    if (result == SQLITE_OK) {
        open_ = false;
    }
    return result;
}

} // namespace ce
