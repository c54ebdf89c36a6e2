#include "platform/file_stream.h"

#include "ce/files/files.h"
#include "ce/kernel/kernel_object.h"
#include "platform/paths.h"

FileStream::FileStream(const std::u16string& path, int mode) {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD creation = OPEN_ALWAYS;
    if (mode == mode_read) {
        access = GENERIC_READ;
        creation = OPEN_EXISTING;
    } else if (mode == mode_create) {
        access = GENERIC_WRITE;
        creation = CREATE_ALWAYS;
    } else if (mode == mode_append) {
        access = GENERIC_WRITE;
    }
    const std::u16string expanded = expand_path(path);
    file_ = CreateFileW(expanded.c_str(), access, FILE_SHARE_READ, nullptr, creation,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file_ != INVALID_HANDLE_VALUE && mode == mode_append &&
        SetFilePointer(file_, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
}

FileStream::~FileStream() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
    }
}

int FileStream::read(void* buffer, int n) {
    if (file_ == INVALID_HANDLE_VALUE || n <= 0) {
        return 0;
    }
    DWORD done = 0;
    if (!ReadFile(file_, buffer, static_cast<DWORD>(n), &done, nullptr)) {
        return 0;
    }
    return static_cast<int>(done);
}

int FileStream::write(const void* buffer, int n) {
    if (file_ == INVALID_HANDLE_VALUE || n <= 0) {
        return 0;
    }
    DWORD done = 0;
    if (!WriteFile(file_, buffer, static_cast<DWORD>(n), &done, nullptr)) {
        return 0;
    }
    return static_cast<int>(done);
}

int FileStream::skip(int n) {
    if (file_ == INVALID_HANDLE_VALUE || n == 0) {
        return 0;
    }
    const DWORD before = SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
    if (before == INVALID_SET_FILE_POINTER) {
        return 0;
    }
    const DWORD after = SetFilePointer(file_, n, nullptr, FILE_CURRENT);
    if (after == INVALID_SET_FILE_POINTER) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(after) - static_cast<long long>(before));
}

bool FileStream::is_open() {
    return file_ != INVALID_HANDLE_VALUE;
}

int FileStream::size() {
    if (file_ == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const DWORD size = GetFileSize(file_, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : static_cast<int>(size);
}

bool FileStream::seek_to(int position) {
    if (file_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    return SetFilePointer(file_, position, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

int FileStream::tell() {
    if (file_ == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const DWORD position = SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
    return position == INVALID_SET_FILE_POINTER ? 0 : static_cast<int>(position);
}

bool FileStream::flush() {
    if (file_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    return FlushFileBuffers(file_) != FALSE;
}
