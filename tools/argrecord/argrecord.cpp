// argrecord.exe: a stand-in for the device's handler programs (browser, mail client, phone) in
// tests and experiments. Copied or linked under a handler's name, it appends one line to
// \Temp\argrecord.txt for every start: the file name it was started under, then each word of its
// argument vector, exactly as received, separated by tabs. A backslash, tab or line break inside
// a word is written as "\\", "\t" or "\n", so that one line is one start. It then ends at once.
#include "ce/device/device_root.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::string escaped(const std::string& word) {
    std::string out;
    for (const char c : word) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string line = escaped(std::filesystem::path(argc > 0 ? argv[0] : "").filename().string());
    for (int i = 1; i < argc; ++i) {
        line += '\t';
        line += escaped(argv[i]);
    }
    line += '\n';
    const auto file = ce::host_path(u"\\Temp\\argrecord.txt");
    // One write of the whole line, so that starts at the same time never interleave.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return 1;
    }
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return written ? 0 : 1;
}
