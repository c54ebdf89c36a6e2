// A file of the device as a stream, opened on a path that may begin with a path macro. There is
// no buffering: every operation is one platform call.
#pragma once

#include "ce/kernel/win_types.h"
#include "platform/input_stream.h"
#include "platform/output_stream.h"

#include <string>

class FileStream : public InputStream, public OutputStream {
public:
    // Open modes.
    static constexpr int mode_read = 0;   // the file must exist
    static constexpr int mode_create = 1; // made anew; an existing file is emptied
    static constexpr int mode_append = 2; // opened or made, positioned at the end
    static constexpr int mode_update = 3; // any other value: read and write, opened or made

    // The stream is closed when the file cannot be opened; it stays so.
    FileStream(const std::u16string& path, int mode);
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // All return 0 (or false) at once on a closed stream or for a count of 0.
    int read(void* buffer, int n) override;
    int write(const void* buffer, int n) override;
    // Moves by n from the current position (past the end is allowed); the distance moved.
    int skip(int n) override;
    bool is_open() override;
    int size() override;
    bool seek_to(int position) override;
    int tell() override;
    bool flush();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};
