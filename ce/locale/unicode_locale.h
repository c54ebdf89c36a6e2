// A private C.UTF-8 locale object for the _l character functions: its classes and case tables are
// Unicode's, and using it leaves the process locale alone. Falls back to the C locale where
// C.UTF-8 is missing.
#pragma once

#include <locale.h>

namespace ce {

locale_t unicode_locale();

} // namespace ce
