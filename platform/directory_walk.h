// Walking folders with a visitor, and the list of storage cards.
#pragma once

#include <string>
#include <vector>

// Told of each file and folder a walk finds; true to go on, false to stop.
class FileVisitor {
public:
    virtual bool on_file(const std::u16string& path);
    virtual bool on_folder(const std::u16string& path);
    virtual ~FileVisitor() = default;
};

// Keeps every file and every folder.
class FileCollector : public FileVisitor {
public:
    bool on_file(const std::u16string& path) override;
    bool on_folder(const std::u16string& path) override;

    std::vector<std::u16string> files;
    std::vector<std::u16string> folders;
};

// Keeps the folders only.
class PathCollector : public FileVisitor {
public:
    bool on_file(const std::u16string& path) override;
    bool on_folder(const std::u16string& path) override;

    std::vector<std::u16string> paths;
};

// Lists the files of `folder` that match `file_pattern` to on_file, then its folders that match
// `folder_pattern` to on_folder, each as join_path (folder, name) in the platform's order; with
// `recurse`, each folder is walked right after it was reported. A false answer ends the walk of
// the folder where it was given (no further files, no folder pass there); the walk of the folder
// above goes on. A folder that a link leads back to (an ancestor, or a folder this walk entered
// before) is reported, but entered only once. Always true.
bool walk_directory(FileVisitor& visitor, const std::u16string& folder,
                    const std::u16string& file_pattern, const std::u16string& folder_pattern,
                    bool recurse);

// Reports each storage card ("\" and its folder name) that does not hold "%my_documents%" and
// whose volume is larger than 1,000,000 bytes to on_folder, until an answer is false. Always true.
bool find_drives(FileVisitor& visitor);
