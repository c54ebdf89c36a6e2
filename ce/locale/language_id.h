// The device's language identifiers (LANGID: primary language in the low 10 bits, sublanguage
// above) for host locale names such as "ru_RU.UTF-8".
#pragma once

#include "ce/kernel/win_types.h"

#include <optional>
#include <string_view>

namespace ce {

// The LANGID of a locale name "language[_TERRITORY][.codeset][@modifier]"; a territory the table
// does not list gives the language's default sublanguage. Nothing for "C", "POSIX" and languages
// the device does not know.
std::optional<LANGID> language_id_of_locale(std::string_view name);

// Whether a primary language id belongs to a language the device knows.
bool is_known_primary_language(WORD primary);

} // namespace ce
