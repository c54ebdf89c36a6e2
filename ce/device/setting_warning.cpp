/*
 * A mutex-guarded map keeps one value per setting name for the life of the process, and a value is
 * printed when it differs from the one kept: A, A, B, A prints three times.
 */
#include "ce/device/setting_warning.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace ce {

void tell_unreadable_setting(const std::string& name, const std::string& value,
                             const std::string& expected, const std::string& outcome) {
    static std::mutex mutex;
    static std::map<std::string, std::string> last_told;
    std::lock_guard lock(mutex);
    // An existing entry is left as it was, so `told` still holds the earlier value to compare
    // with.
    auto [told, first] = last_told.try_emplace(name, value);
    if (!first && told->second == value) {
        return;
    }
    told->second = value;
    std::fprintf(stderr, "%s=\"%s\" is not %s: %s\n", name.c_str(), value.c_str(), expected.c_str(),
                 outcome.c_str());
}

} // namespace ce
