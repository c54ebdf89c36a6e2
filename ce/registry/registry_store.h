// The registry database: one SQLite file, "registry.db" in the device root, shared by every
// process of the device and by people who look into it with the sqlite3 tool.
//
// Schema (kept plain so that it can be read and edited by hand):
//
//   keys(id INTEGER PRIMARY KEY, parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
//        name TEXT, folded TEXT, UNIQUE (parent, folded))
//     One row per key. The four roots are rows 1-4 with no parent: HKEY_CLASSES_ROOT,
//     HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS. `name` is the key's name as first
//     written; `folded` is the same name lower-cased by Unicode simple case mapping, and is what
//     lookups compare (SQLite's own NOCASE folds ASCII only). A hand-made row must fill both.
//
//   key_values(key INTEGER REFERENCES keys(id) ON DELETE CASCADE, name TEXT, folded TEXT,
//              type INTEGER, data BLOB, UNIQUE (key, folded))
//     One row per value; name '' is the key's default value; `type` is the device's value
//     type (REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4, REG_MULTI_SZ 7, ...).
//     `data` holds the value's bytes in the most readable form that gives them back exactly:
//     an INTEGER for a 4-byte REG_DWORD, TEXT (UTF-8, without the terminating NUL) for a
//     string that ends in its one NUL, else a BLOB of the raw bytes. Read back, an INTEGER is
//     4 bytes little-endian and TEXT is UTF-16LE plus a NUL unit. A cell in a form its type is
//     never stored in (TEXT for a REG_DWORD, an INTEGER for a string or beyond 32 bits, a REAL)
//     reads as a missing value.
//
// Reads go through an in-process cache of keys and values, checked on every call against the
// database's wal-index header (see wal_index_watch.h): any commit by any process clears it, so a
// change made elsewhere is seen at the very next call, and a read that hits costs no system call.
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/registry/sqlite_database.h"
#include "ce/registry/wal_index_watch.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ce {

using RegistryKeyId = std::int64_t;

// Row ids of the four roots.
inline constexpr RegistryKeyId registry_classes_root_id = 1;
inline constexpr RegistryKeyId registry_current_user_id = 2;
inline constexpr RegistryKeyId registry_local_machine_id = 3;
inline constexpr RegistryKeyId registry_users_id = 4;

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// One connection to one registry file. Not thread-safe: its user serialises calls. Paths are
// '\'-separated key names below a starting key; empty components are skipped. Every operation
// returns a device error code.
class RegistryStore {
public:
    // Opens the file, creating it (mode 0600) and its tables when missing, never through a link;
    // a file or folder the user may not write opens for reading. Nothing, with `error` set, when
    // the file cannot be opened or is no registry: ERROR_BADDB for a damaged file or one that is
    // no registry, ERROR_BUSY when it stays locked, ERROR_CANTOPEN or ERROR_ACCESS_DENIED when it
    // cannot be opened.
    static std::unique_ptr<RegistryStore> open(const std::filesystem::path& file, DWORD& error);

    DWORD find_key(RegistryKeyId from, std::u16string_view path, RegistryKeyId& key);
    // Finds the key, creating every missing key on the way in one transaction; `created` tells
    // whether the last one was made by this call.
    DWORD create_key(RegistryKeyId from, std::u16string_view path, RegistryKeyId& key,
                     bool& created);
    // Removes the key with all its subkeys and values. The path must name a key below `from`.
    DWORD delete_key(RegistryKeyId from, std::u16string_view path);

    // On success `value` points at the value until the next call on this store.
    DWORD get_value(RegistryKeyId key, std::u16string_view name, const RegistryValue*& value);
    DWORD set_value(RegistryKeyId key, std::u16string_view name, DWORD type,
                    std::span<const BYTE> data);
    DWORD delete_value(RegistryKeyId key, std::u16string_view name);

private:
    struct Passkey {};

public:
    explicit RegistryStore(Passkey) {}

private:
    struct CachedKey {
        // Folded name to id; nothing for a key known to be missing.
        std::unordered_map<std::u16string, std::optional<RegistryKeyId>> children;
        // Folded name to value; nothing for a value known to be missing.
        std::unordered_map<std::u16string, std::optional<RegistryValue>> values;
    };

    static std::unique_ptr<RegistryStore> open_as(const std::filesystem::path& file,
                                                  SqliteDatabase::Access access, DWORD& error);
    DWORD prepare();
    // Starts every operation: drops the cache when anything was committed since it was filled.
    void refresh_cache();
    void drop_cache();
    // The name lower-cased into a buffer kept for it, valid until the next call: lookups that hit
    // the cache allocate nothing.
    const std::u16string& fold(std::u16string_view name);
    // One child looked up in the database, bypassing the cache.
    DWORD query_child(RegistryKeyId parent, const std::u16string& folded,
                      std::optional<RegistryKeyId>& child);
    // Resolves a path in the database inside a write transaction, creating missing keys when
    // `create` is set.
    DWORD resolve_for_write(RegistryKeyId from, std::u16string_view path, bool create,
                            RegistryKeyId& key, bool& created);

    SqliteDatabase db_;
    SqliteStatement select_child_;
    SqliteStatement insert_key_;
    SqliteStatement delete_key_;
    SqliteStatement select_value_;
    SqliteStatement upsert_value_;
    SqliteStatement delete_value_;

    WalIndexWatch watch_;
    // The wal-index header under which the cache was filled; nothing while the cache is off.
    std::optional<WalIndexWatch::Header> cache_header_;
    std::unordered_map<RegistryKeyId, CachedKey> cache_;
    std::u16string folded_;
    // Holds a value read while the cache is off.
    RegistryValue uncached_;
};

} // namespace ce
