// The user's language for one test: the locale environment (LC_ALL, LC_MESSAGES, LANG) as the
// test sets it, and as it was again afterwards.
#pragma once

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace test {

class UserLanguage {
public:
    // LANG = lang, with LC_ALL and LC_MESSAGES unset; an empty lang unsets LANG too.
    explicit UserLanguage(const std::string& lang = "") {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (const char* value = std::getenv(variables[i])) {
                saved_[i] = value;
            }
            unsetenv(variables[i]);
        }
        if (!lang.empty()) {
            set("LANG", lang);
        }
    }
    ~UserLanguage() {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (saved_[i]) {
                setenv(variables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(variables[i]);
            }
        }
    }
    UserLanguage(const UserLanguage&) = delete;
    UserLanguage& operator=(const UserLanguage&) = delete;

    // Sets one of the three variables, to an empty value too.
    void set(const char* variable, const std::string& value) { setenv(variable, value.c_str(), 1); }

private:
    static constexpr std::array<const char*, 3> variables = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
};

} // namespace test
