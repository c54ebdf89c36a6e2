// String and DWORD settings in the registry, each named by one path text that begins with its
// root's name ("HKEY_CURRENT_USER\Software\TALO") and a value name. Every call opens the key with
// the create call, so that reading a setting leaves its key behind, does one thing and closes the
// key again. Failures are reported only by the result; a failed read leaves its out unchanged.
#pragma once

#include "ce/registry/registry.h"

#include <optional>
#include <string>
#include <string_view>

struct RegistryPath {
    HKEY root;
    std::u16string subkey;
};

// The root named at the start of the path (tested in the order HKEY_CLASSES_ROOT,
// HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER, case-sensitively) and the subkey behind the
// name and the one separator that follows it, widened as all 8-bit text is (`widen`). Nothing for a
// path that begins with no root name.
std::optional<RegistryPath> split_registry_path(std::string_view path);

// Any value whose data fits in one byte reads as the empty text; otherwise only a REG_SZ is read.
bool reg_get_string(std::string_view key_path, std::u16string_view name, std::u16string& text);
// Writes a REG_SZ of the text and its terminating NUL.
bool reg_set_string(std::string_view key_path, std::u16string_view name, std::u16string_view text);
// Only a REG_DWORD of four bytes is read.
bool reg_get_dword(std::string_view key_path, std::u16string_view name, DWORD& value);
bool reg_set_dword(std::string_view key_path, std::u16string_view name, DWORD value);
// reg_get_dword; `value`, when given, becomes whether the DWORD is not 0. The result says only
// whether the value was read.
bool reg_get_bool(std::string_view key_path, std::u16string_view name, bool* value = nullptr);
