// The name of the user's interface language, in upper-case English ("RUSSIAN"), and its
// two-letter code ("RU"), from the program's fixed table of languages.
#pragma once

#include <string>

// Both empty for a language the table does not name; the code may be empty on its own.
void get_system_language(std::u16string& name, std::u16string* code = nullptr);
