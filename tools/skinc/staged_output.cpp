#include "tools/skinc/staged_output.h"

#include "ce/kernel/fd_io.h"
#include "ce/kernel/owned_fd.h"
#include "tools/skinc/skin_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

StagedOutput::~StagedOutput() {
    if (committed_) {
        return;
    }
    std::error_code error;
    for (const Staged& staged : staged_) {
        std::filesystem::remove(staged.temporary, error);
    }
    for (auto folder = made_folders_.rbegin(); folder != made_folders_.rend(); ++folder) {
        std::filesystem::remove(*folder, error); // only while empty
    }
}

void StagedOutput::make_folder(const std::filesystem::path& folder,
                               const std::filesystem::path& file) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        const bool made = std::filesystem::create_directory(*at, error);
        if (error) {
            throw SkinError(file.string() + ": cannot make its folder " + at->string() + " (" +
                            error.message() + ")");
        }
        if (made) {
            made_folders_.push_back(*at);
        }
    }
}

void StagedOutput::write(const std::filesystem::path& file,
                         const std::vector<unsigned char>& bytes) {
    // A folder in the file's place would refuse the rename only at the end, after the files
    // before it took their names.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw SkinError(file.string() + ": cannot be written (a folder has its name)");
    }
    make_folder(file.parent_path(), file);
    // The process and a count make the name unique among runs that share the folder; O_EXCL
    // makes sure no file of another is overwritten.
    const std::filesystem::path temporary =
        file.string() + ".skinc-" + std::to_string(getpid()) + "-" + std::to_string(staged_.size());
    ce::OwnedFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        throw SkinError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
    }
    staged_.push_back({temporary, file});
    // A close that fails reports a write that did not reach the file.
    if (!ce::write_all(fd.get(), bytes.data(), bytes.size()) || ::close(fd.release()) != 0) {
        throw SkinError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
    }
}

void StagedOutput::commit() {
    for (const Staged& staged : staged_) {
        if (std::rename(staged.temporary.c_str(), staged.file.c_str()) != 0) {
            throw SkinError(staged.file.string() + ": cannot be written (" + std::strerror(errno) +
                            ")");
        }
    }
    committed_ = true;
}
