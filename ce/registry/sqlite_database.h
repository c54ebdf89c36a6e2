// Owners of an SQLite connection, of its prepared statements and of a write transaction.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace ce {

class SqliteDatabase {
public:
    enum class Access {
        // Read-write, creating the file when missing (read-only when the host allows no more).
        read_write,
        read_only,
        // Read-only without locks or shared memory: for a file nobody can change, in a folder
        // where not even the shared index can be made.
        immutable,
    };

    SqliteDatabase() = default;
    // Opens the file; never through a symbolic link. `result` is the SQLite result code.
    static SqliteDatabase open(const std::filesystem::path& file, Access access, int& result);

    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_.get(); }
    bool read_only() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }
    // Runs SQL that returns no rows; the SQLite result code.
    int execute(const char* sql) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

// A statement prepared once and run many times. Every run is held by a Run, which resets the
// statement and clears its bindings when it ends, so that no read transaction outlives it.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteDatabase& db, const char* sql);

    explicit operator bool() const { return statement_ != nullptr; }

    class Run {
    public:
        explicit Run(sqlite3_stmt* statement)
            : statement_(statement) {}
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        Run& bind(int index, std::int64_t value);
        Run& bind(int index, std::string_view utf8);
        Run& bind(int index, std::span<const std::uint8_t> data);

        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step();
        int column_type(int index) const { return sqlite3_column_type(statement_, index); }
        std::int64_t column_int(int index) const { return sqlite3_column_int64(statement_, index); }
        std::string_view column_text(int index) const;
        std::span<const std::uint8_t> column_blob(int index) const;

    private:
        sqlite3_stmt* statement_;
    };

    // Starts a run; the statement must be valid.
    Run run() const { return Run(statement_.get()); }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// A write transaction begun with BEGIN IMMEDIATE, so that it takes the write lock before it reads
// (waiting out other writers through the busy timeout) and cannot fail later on a stale snapshot.
// Rolled back when it ends uncommitted.
class SqliteTransaction {
public:
    explicit SqliteTransaction(const SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // The result code of BEGIN.
    int begun() const { return begun_; }
    int commit();

private:
    const SqliteDatabase& db_;
    int begun_;
    bool open_;
};

} // namespace ce
