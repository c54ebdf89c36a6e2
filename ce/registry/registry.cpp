#include "ce/registry/registry.h"

#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/registry/registry_store.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

using ce::RegistryKeyId;
using ce::RegistryStore;

// An open key: the row it names in the database the process had open when the key was opened.
class RegistryKey : public ce::KernelObject {
public:
    RegistryKey(std::uint64_t generation, RegistryKeyId id)
        : generation(generation)
        , id(id) {}
    const std::uint64_t generation;
    const RegistryKeyId id;
};

std::optional<RegistryKeyId> predefined_root(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) {
        return ce::registry_classes_root_id;
    }
    if (key == HKEY_CURRENT_USER) {
        return ce::registry_current_user_id;
    }
    if (key == HKEY_LOCAL_MACHINE) {
        return ce::registry_local_machine_id;
    }
    if (key == HKEY_USERS) {
        return ce::registry_users_id;
    }
    return std::nullopt;
}

// The registry of the device root the process works in: one connection, shared by all threads,
// opened again when CE_ROOT names another root or the file was replaced. Each opening is a new
// generation; keys opened under an earlier one are refused.
class ProcessRegistry {
public:
    std::mutex mutex;

    // The store of the current device root. Costs one stat() of the file when nothing changed.
    DWORD current(RegistryStore*& store) {
        const char* env = std::getenv("CE_ROOT");
        if (store_ && !same_environment(env)) {
            // A relative CE_ROOT depends on the working folder too: it is resolved every time.
            if (ce::device_root() / "registry.db" != file_) {
                store_.reset();
            } else {
                remember_environment(env);
            }
        }
        if (store_) {
            struct stat info {};
            if (::stat(file_.c_str(), &info) == 0 && info.st_dev == device_ &&
                info.st_ino == inode_) {
                store = store_.get();
                return ERROR_SUCCESS;
            }
            store_.reset(); // removed or replaced behind the connection's back
        }
        const std::filesystem::path file = ce::device_root() / "registry.db";
        DWORD error = ERROR_SUCCESS;
        auto opened = RegistryStore::open(file, error);
        struct stat info {};
        if (!opened) {
            return error;
        }
        if (::stat(file.c_str(), &info) != 0) {
            return ERROR_CANTOPEN;
        }
        store_ = std::move(opened);
        file_ = file;
        device_ = info.st_dev;
        inode_ = info.st_ino;
        remember_environment(env);
        ++generation_;
        store = store_.get();
        return ERROR_SUCCESS;
    }

    // The store an open key belongs to, when it is still the current one.
    RegistryStore* store_of(const RegistryKey& key) const {
        return key.generation == generation_ ? store_.get() : nullptr;
    }

    std::uint64_t generation() const { return generation_; }

private:
    bool same_environment(const char* env) const {
        if (env && *env && env[0] != '/') {
            return false;
        }
        const bool set = env && *env;
        return set == environment_.has_value() && (!set || *environment_ == env);
    }

    void remember_environment(const char* env) {
        environment_ = env && *env ? std::optional<std::string>(env) : std::nullopt;
    }

    std::unique_ptr<RegistryStore> store_;
    std::uint64_t generation_ = 0;
    std::optional<std::string> environment_;
    std::filesystem::path file_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

ProcessRegistry& process_registry() {
    static ProcessRegistry registry;
    return registry;
}

// A key argument made ready for use: the open key's object is looked up before the registry is
// locked, so that the handle table's lock is never taken inside it.
struct KeyArgument {
    std::optional<RegistryKeyId> root;
    std::shared_ptr<RegistryKey> open;

    explicit KeyArgument(HKEY key)
        : root(predefined_root(key)) {
        if (!root) {
            open = ce::lookup_handle_as<RegistryKey>(reinterpret_cast<HANDLE>(key));
        }
    }

    // With the registry locked: the store and row the key names.
    DWORD resolve(ProcessRegistry& registry, RegistryStore*& store, RegistryKeyId& id) const {
        if (root) {
            id = *root;
            return registry.current(store);
        }
        if (!open) {
            return ERROR_INVALID_HANDLE;
        }
        store = registry.store_of(*open);
        id = open->id;
        return store ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    }
};

std::u16string_view text_or_empty(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

HKEY new_key_handle(std::uint64_t generation, RegistryKeyId id) {
    return reinterpret_cast<HKEY>(ce::insert_handle(std::make_shared<RegistryKey>(generation, id)));
}

// Runs `step(store, id)` on the store and row that `key` names, with the registry locked. A key
// that names none gives its error, and the step does not run.
template <typename Step>
LONG with_resolved_key(HKEY key, Step&& step) {
    const KeyArgument argument(key);
    auto& registry = process_registry();
    std::lock_guard lock(registry.mutex);
    RegistryStore* store = nullptr;
    RegistryKeyId id = 0;
    if (const DWORD error = argument.resolve(registry, store, id); error != ERROR_SUCCESS) {
        return static_cast<LONG>(error);
    }
    return static_cast<LONG>(step(*store, id));
}

} // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD /*reserved*/, LPWSTR /*key_class*/,
                     DWORD /*options*/, REGSAM /*desired*/, LPSECURITY_ATTRIBUTES /*security*/,
                     PHKEY result, LPDWORD disposition) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_resolved_key(key, [&](RegistryStore& store, RegistryKeyId from) -> DWORD {
        RegistryKeyId id = 0;
        bool created = false;
        if (const DWORD error = store.create_key(from, text_or_empty(subkey), id, created);
            error != ERROR_SUCCESS) {
            return error;
        }
        *result = new_key_handle(process_registry().generation(), id);
        if (disposition) {
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD /*options*/, REGSAM /*desired*/, PHKEY result) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_resolved_key(key, [&](RegistryStore& store, RegistryKeyId from) -> DWORD {
        RegistryKeyId id = 0;
        if (const DWORD error = store.find_key(from, text_or_empty(subkey), id);
            error != ERROR_SUCCESS) {
            return error;
        }
        *result = new_key_handle(process_registry().generation(), id);
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key) {
    if (predefined_root(key)) {
        return ERROR_SUCCESS;
    }
    const auto handle = reinterpret_cast<HANDLE>(key);
    if (!ce::lookup_handle_as<RegistryKey>(handle) || !ce::remove_handle(handle)) {
        return ERROR_INVALID_HANDLE;
    }
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                      LPDWORD data_size) {
    if (data && !data_size) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_resolved_key(key, [&](RegistryStore& store, RegistryKeyId id) -> DWORD {
        const ce::RegistryValue* value = nullptr;
        if (const DWORD error = store.get_value(id, text_or_empty(name), value);
            error != ERROR_SUCCESS) {
            return error;
        }
        if (type) {
            *type = value->type;
        }
        const auto size = static_cast<DWORD>(value->data.size());
        if (data_size) {
            if (data && *data_size < size) {
                *data_size = size;
                return ERROR_MORE_DATA;
            }
            if (data && size > 0) {
                std::memcpy(data, value->data.data(), size);
            }
            *data_size = size;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD data_size) {
    if (!data && data_size > 0) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_resolved_key(key, [&](RegistryStore& store, RegistryKeyId id) {
        return store.set_value(id, text_or_empty(name), type,
                               std::span<const BYTE>(data, data_size));
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    return with_resolved_key(key, [&](RegistryStore& store, RegistryKeyId id) {
        return store.delete_value(id, text_or_empty(name));
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subkey) {
    if (!subkey) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_resolved_key(
        key, [&](RegistryStore& store, RegistryKeyId id) { return store.delete_key(id, subkey); });
}
