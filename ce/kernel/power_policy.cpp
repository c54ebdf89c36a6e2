/*
 * Notes each policy request on standard error and keeps the latest one for unattended mode as 0 or
 * 1 in a small file. PowerPolicyNotify replaces that file and unattended_mode_requested reads it
 * anew at each call; they share no state in memory.
 */
#include "ce/kernel/power_policy.h"

#include "ce/device/device_root.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ce {
namespace {

constexpr const char* unattended_file = "unattended-mode";

} // namespace

std::optional<bool> unattended_mode_requested() {
    auto runtime = runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    std::ifstream in(*runtime / unattended_file);
    int value = 0;
    // A missing file and one that does not start with a number both count as no request.
    if (!(in >> value)) {
        return std::nullopt;
    }
    return value != 0;
}

} // namespace ce

BOOL PowerPolicyNotify(DWORD type, DWORD data) {
    std::fprintf(stderr, "PowerPolicyNotify %u %u\n", static_cast<unsigned>(type),
                 static_cast<unsigned>(data));
    std::fflush(stderr);
    if (type != PPN_UNATTENDEDMODE) {
        return TRUE;
    }
    auto runtime = ce::runtime_dir();
    if (!runtime) {
        return FALSE;
    }
    // Written whole and renamed into place, so a reader never sees half a record.
    const auto target = *runtime / ce::unattended_file;
    // The process id keeps two processes from writing the same scratch file. It lies beside the
    // target because a rename cannot cross file systems.
    const auto scratch =
        *runtime / (std::string(ce::unattended_file) + "." + std::to_string(::getpid()));
    {
        // The block closes the stream, and so flushes it, before the rename.
        std::ofstream out(scratch, std::ios::trunc);
        out << (data ? 1 : 0) << "\n";
        if (!out) {
            return FALSE;
        }
    }
    std::error_code error;
    std::filesystem::rename(scratch, target, error);
    return error ? FALSE : TRUE;
}
