// Paths of the programs: wide strings with '\' or '/' as separator that may begin with one path
// macro ("%app_path%/skins/bin"). Every file, folder and program operation passes its path through
// expand_path first. The text operations accept both separators and never touch the file system.
#pragma once

#include <cstdint>
#include <string>

// The full device path of the program's module. A path of 1024 units or more is a broken
// invariant: fatal_error, and the process ends.
std::u16string get_app_path();
// The path of a special folder (a CSIDL number) without trailing separator; empty when the shell
// cannot give it.
std::u16string get_special_folder(int csidl);

// Replaces a macro at the very start of the path (case-sensitive, at most one) by its value and
// writes '\' for every '/'. The macros, tested in this order: "%app_full_name%" (the module path),
// "%app_path%" (its folder, without trailing separator), "%app_name%" (its file name),
// "%my_documents%", "%windows%", "%startup%", "%programs%", "%start_menu%", "%program_files%" (the
// special folders, asked for at every expansion). The three module values are computed at the
// first expansion and kept for the life of the process.
std::u16string expand_path_macros(const std::u16string& path);
std::u16string expand_path(const std::u16string& path);

// The part behind the last separator; the whole path when it has none.
std::u16string get_file_name(const std::u16string& path);
// The part up to and including the last separator; empty when it has none.
std::u16string get_directory(const std::u16string& path);
// Without one final separator.
std::u16string strip_trailing_separator(const std::u16string& path);
std::u16string get_parent_directory(const std::u16string& path);
// The index of the last '.' when it stands behind the last separator, else -1.
int find_extension_dot(const std::u16string& path);
std::u16string strip_extension(const std::u16string& path);
// The file name without its extension.
std::u16string get_base_name(const std::u16string& path);
// `name` alone for an empty folder, else the folder without trailing separator, '\' and name.
std::u16string join_path(const std::u16string& folder, const std::u16string& name);
// Expanded, without trailing separator, lower case: the form in which paths are compared.
std::u16string normalize_path(const std::u16string& path);
bool paths_equal(const std::u16string& a, const std::u16string& b);
// Whether `path` lies in `folder` or is it: its first units equal the folder (compared normalized)
// and end at a separator or at the path's end.
bool is_path_under(const std::u16string& folder, const std::u16string& path);

// The total size in bytes of the volume that holds the path; 0 on failure.
std::uint64_t get_disk_size(const std::u16string& path);
// Creates the expanded path and every missing folder above it, from the top down, logging each
// attempt.
void create_directories(const std::u16string& path);
