// The reaction to a broken invariant: "Gluck: <message> @ <where>" goes to the log, the log is
// flushed and the process ends at once with exit code 0, without destructors or exit handlers.
// `where` names the failing operation with parentheses ("get_app_path()") or is empty.
#pragma once

#include <string>

[[noreturn]] void fatal_error(const std::u16string& where, const std::u16string& message);
