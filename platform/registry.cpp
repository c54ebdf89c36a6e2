#include "platform/registry.h"

#include "ce/kernel/last_error.h"
#include "platform/wide_text.h"

#include <array>
#include <vector>

namespace {

struct RootName {
    std::string_view prefix;
    HKEY root;
};

// An open key, closed when it goes.
class OpenKey {
public:
    OpenKey(const RegistryPath& path, REGSAM access) {
        // The subkey is made NUL-terminated here: the view handed in need not be.
        opened_ =
            RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            access, nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    ~OpenKey() {
        if (opened_) {
            RegCloseKey(key_);
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    explicit operator bool() const { return opened_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
    bool opened_ = false;
};

bool set_value(std::string_view key_path, std::u16string_view name, DWORD type, const BYTE* data,
               DWORD size) {
    const auto path = split_registry_path(key_path);
    if (!path) {
        return false;
    }
    const OpenKey key(*path, KEY_ALL_ACCESS);
    const std::u16string value_name(name);
    return key &&
           RegSetValueExW(key.get(), value_name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

// A first look at a value through a one-byte buffer: the query's result, the value's type and its
// size. A value of at most one byte is read whole by it.
struct ValueProbe {
    LONG result = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    DWORD size = 0;
};

// Opens the key that `key_path` names for reading, probes the value `name` in it and hands the key,
// the NUL-terminated name and the probe to `read`, whose answer is returned; false when the path
// names no key or the key does not open.
template <typename Read>
bool read_value(std::string_view key_path, std::u16string_view name, Read&& read) {
    const auto path = split_registry_path(key_path);
    if (!path) {
        return false;
    }
    const OpenKey key(*path, KEY_READ);
    if (!key) {
        return false;
    }
    const std::u16string value_name(name);
    ValueProbe probe;
    BYTE byte = 0;
    probe.size = sizeof byte;
    probe.result =
        RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &probe.type, &byte, &probe.size);
    return read(key.get(), value_name.c_str(), probe);
}

} // namespace

std::optional<RegistryPath> split_registry_path(std::string_view path) {
    static const std::array<RootName, 4> roots = {{
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    }};
    for (const auto& [prefix, root] : roots) {
        if (path.substr(0, prefix.size()) != prefix) {
            continue;
        }
        const std::string_view rest =
            path.size() > prefix.size() ? path.substr(prefix.size() + 1) : std::string_view();
        return RegistryPath{root, widened(rest)};
    }
    return std::nullopt;
}

bool reg_get_string(std::string_view key_path, std::u16string_view name, std::u16string& text) {
    return read_value(key_path, name, [&](HKEY key, LPCWSTR value_name, const ValueProbe& probe) {
        if (probe.result == ERROR_SUCCESS) {
            text.clear(); // data of at most one byte: an empty value, whatever its type
            return true;
        }
        if (probe.result != ERROR_MORE_DATA || probe.type != REG_SZ) {
            return false;
        }
        // The reported size plus a terminating unit, counted in whole units.
        std::vector<char16_t> buffer(probe.size / 2 + 2, u'\0');
        DWORD type = REG_NONE;
        DWORD buffer_size = probe.size + 2;
        if (RegQueryValueExW(key, value_name, nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer.data()),
                             &buffer_size) != ERROR_SUCCESS) {
            return false;
        }
        const std::u16string_view read(buffer.data(), buffer_size / 2);
        text.assign(read.substr(0, read.find(u'\0')));
        return true;
    });
}

bool reg_set_string(std::string_view key_path, std::u16string_view name, std::u16string_view text) {
    const std::u16string data(text); // with its terminating NUL
    return set_value(key_path, name, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
}

bool reg_get_dword(std::string_view key_path, std::u16string_view name, DWORD& value) {
    return read_value(key_path, name, [&](HKEY key, LPCWSTR value_name, const ValueProbe& probe) {
        if (probe.result != ERROR_MORE_DATA || probe.type != REG_DWORD) {
            return false;
        }
        // Read into a local first: a REG_DWORD of two or three bytes would otherwise change only
        // part of the caller's value and still report success.
        DWORD type = REG_NONE;
        DWORD read = 0;
        DWORD size = sizeof read;
        if (RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(&read),
                             &size) != ERROR_SUCCESS ||
            size != sizeof read) {
            return false;
        }
        value = read;
        return true;
    });
}

bool reg_set_dword(std::string_view key_path, std::u16string_view name, DWORD value) {
    return set_value(key_path, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof value);
}

bool reg_get_bool(std::string_view key_path, std::u16string_view name, bool* value) {
    DWORD read = 0;
    if (!reg_get_dword(key_path, name, read)) {
        return false;
    }
    if (value) {
        *value = read != 0;
    }
    return true;
}
