// Writes a file whole, over and over, through FileReplacement: contents of SIZE bytes, all 'A'
// and all 'B' in turn. Prints "ready" after the first replacement and goes on until killed.
//   replacing_writer DEVICE_PATH SIZE
// With a third argument LIMIT the process may write files of at most LIMIT bytes (a full disk in
// small); it then writes once and prints "committed" or "refused".
#include "platform/file_replacement.h"

#include "ce/locale/utf8.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool replace(const std::u16string& path, const std::vector<char>& contents) {
    FileReplacement file(path);
    const int size = static_cast<int>(contents.size());
    // In pieces, as a buffered stream hands them over, so that a kill can land mid-file.
    for (int at = 0; at < size; at += 4096) {
        const int n = std::min(4096, size - at);
        if (file.write(contents.data() + at, n) != n) {
            break;
        }
    }
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::u16string path = ce::from_utf8(argv[1]);
    const auto size = static_cast<std::size_t>(std::stoul(argv[2]));
    if (argc == 4) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{std::stoul(argv[3]), std::stoul(argv[3])};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::printf(replace(path, std::vector<char>(size, 'B')) ? "committed\n" : "refused\n");
        return 0;
    }
    const std::vector<char> a(size, 'A');
    const std::vector<char> b(size, 'B');
    bool ready = false;
    for (unsigned round = 0;; ++round) {
        replace(path, round % 2 == 0 ? a : b);
        if (!ready) {
            std::printf("ready\n");
            std::fflush(stdout);
            ready = true;
        }
    }
}
