// Finding and reading the program's data files, and the errors of one that
// is missing or ends too early.
//
// Data files are often written with names in another case than the
// configuration gives (CONFIG.SYN names reakcje.txt, the file is REAKCJE.TXT),
// so a file is looked up by its exact name first and then by a
// case-insensitive match of its last component in the same folder. A
// backslash in a configured name separates folders, as a forward slash does.
// Relative names are taken from the folder of the knowledge base
// (KnowledgeBase::Folder).
#ifndef KOMPENDIUM_KB_DATA_FILES_H_
#define KOMPENDIUM_KB_DATA_FILES_H_

#include <filesystem>
#include <optional>
#include <string>

namespace kompendium {

// The file `name` (relative to `folder` unless absolute), found by exact name
// or else by a case-insensitive match in its folder; nothing when neither
// names a regular file. Upper-casing here changes only a to z.
std::optional<std::filesystem::path> FindDataFile(
    const std::filesystem::path& folder, const std::string& name);

// Reads the whole file `name` found by FindDataFile into memory and tells
// where it was found. A missing or unreadable file throws a KbError naming
// it.
std::string ReadDataFile(const std::filesystem::path& folder,
                         const std::string& name,
                         std::filesystem::path* found = nullptr);

// Throws the KbError of `name` ending before what `expected` describes (an
// input past the end of the file).
[[noreturn]] void FailPastEndOfFile(const std::string& name,
                                    const std::string& expected);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_DATA_FILES_H_
