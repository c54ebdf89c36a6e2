// Writing a file whole: the new contents go to a temporary file beside the target, which replaces
// the target in one step only when every write and the flush succeeded. A reader, or a kill of the
// program at any moment, finds the old contents or the new ones, never a part.
#pragma once

#include "platform/file_stream.h"
#include "platform/output_stream.h"

#include <optional>
#include <string>

class FileReplacement : public OutputStream {
public:
    // Opens "<target>.new" for writing (emptied when a killed write left one).
    explicit FileReplacement(std::u16string target);
    // Without a commit the temporary file is removed and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // n, or less once a write fell short; every later commit then fails.
    int write(const void* buffer, int n) override;
    bool is_open() override;

    // Flushes and renames the temporary file over the target. False (target unchanged) when the
    // file did not open, a write fell short, or the flush or the rename failed.
    bool commit();

    // Removes the temporary file a killed write left beside the target, for a caller that keeps
    // the target as it is.
    static void discard_leftover(const std::u16string& target);

private:
    std::u16string target_;
    std::u16string temporary_;
    // Reset to close the file before it is renamed or removed.
    std::optional<FileStream> file_;
    bool failed_ = false;
};
