// The device root: the host folder that stands for the device's file system "\", and the
// per-user runtime folder where the running device keeps its sockets and lock files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

// CE_ROOT when set, else the build's own device folder. Read at every call, so that a test can
// move a process to a scratch device.
std::filesystem::path device_root();

// Maps a device path ('\' or '/' separated, case-insensitive) to its host path inside the device
// root. Each existing component is found by its exact name first, then by a case-folded match
// (the first in name order); components that do not exist are kept as written. "." is dropped and
// ".." never climbs above the root. Relative paths are taken from the root.
std::filesystem::path host_path(std::u16string_view device_path);

// The same mapping as host_path, relative to the device root: empty for the root itself.
std::filesystem::path relative_host_path(std::u16string_view device_path);

// The device path ("\Program Files\X\X.exe") of a host path inside the device root; nothing for a
// host path outside it.
std::optional<std::u16string> device_path_of(const std::filesystem::path& host);

// The runtime folder of this user and device root: under $XDG_RUNTIME_DIR when set, else /tmp;
// created with mode 0700 and checked to be a folder of ours that is no link and that nobody else
// can enter. When another user holds its name, the next of a fixed row of names is taken.
// Nothing (and a line on standard error, once per process) when no name of the row serves.
std::optional<std::filesystem::path> runtime_dir();

} // namespace ce
