// The files of one compilation, each written under a temporary name beside its own and renamed
// into place together at the end: a compilation that fails on the way leaves none of its files
// behind, nor the folders it made for them.
#pragma once

#include <filesystem>
#include <vector>

class StagedOutput {
public:
    StagedOutput() = default;
    // Removes the temporary files and the folders made for them unless commit() succeeded.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Writes the bytes to a new temporary file beside `file`, making its folder; throws SkinError
    // naming `file` when it cannot.
    void write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
    // Renames every temporary file to its name, in the order they were written; throws SkinError
    // naming the first that cannot take its name.
    void commit();

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path file;
    };

    void make_folder(const std::filesystem::path& folder, const std::filesystem::path& file);

    std::vector<Staged> staged_;
    std::vector<std::filesystem::path> made_folders_; // outermost first
    bool committed_ = false;
};
