#include "platform/file_replacement.h"

#include "ce/files/file_system.h"
#include "platform/paths.h"

namespace {

std::u16string temporary_of(const std::u16string& expanded_target) {
    return expanded_target + u".new";
}

} // namespace

FileReplacement::FileReplacement(std::u16string target)
    : target_(expand_path(target))
    , temporary_(temporary_of(target_)) {
    file_.emplace(temporary_, FileStream::mode_create);
}

void FileReplacement::discard_leftover(const std::u16string& target) {
    DeleteFileW(temporary_of(expand_path(target)).c_str());
}

FileReplacement::~FileReplacement() {
    if (file_) {
        const bool made = file_->is_open();
        file_.reset();
        if (made) {
            DeleteFileW(temporary_.c_str());
        }
    }
}

int FileReplacement::write(const void* buffer, int n) {
    const int written = file_ ? file_->write(buffer, n) : 0;
    if (written != n) {
        failed_ = true;
    }
    return written;
}

bool FileReplacement::is_open() {
    return file_ && file_->is_open();
}

bool FileReplacement::commit() {
    if (!is_open() || failed_ || !file_->flush()) {
        return false;
    }
    file_.reset();
    if (ce::replace_file(temporary_.c_str(), target_.c_str()) == FALSE) {
        DeleteFileW(temporary_.c_str());
        return false;
    }
    return true;
}
