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
#include <vector>

#include "kb/file_bytes.h"
#include "kb/knowledge_base.h"
#include "platform/text_encoding.h"

namespace kompendium {

// The file `name` (relative to `folder` unless absolute), found by exact name
// or else by a case-insensitive match in its folder; nothing when neither
// names a regular file. Upper-casing here changes only a to z.
std::optional<std::filesystem::path> FindDataFile(
    const std::filesystem::path& folder, const std::string& name);

// Reads the whole file `name` found by FindDataFile into memory and tells
// where it was found. A missing or unreadable file throws a KbError naming
// it.
FileBytes ReadDataFile(const std::filesystem::path& folder,
                       const std::string& name,
                       std::filesystem::path* found = nullptr);

// A data file's bytes and their encoding. Items are read from the bytes and
// decoded one by one (ItemReader with the encoding), so positions stay
// offsets into the file.
struct DataFileText {
  FileBytes bytes;  // the whole file
  TextEncoding encoding = TextEncoding::kCp437;
  size_t start = 0;    // where the text begins: after a byte order mark
  bool ascii = false;  // no byte of the file is above 127 (IsAsciiText)
  // Where the text ends: at the old end-of-file mark, else at the end (or,
  // for CutEnd::kTornRecord, where a character cut off at the end begins).
  size_t end = 0;
  std::string_view Text() const { return bytes.view().substr(start); }
  // The text up to the end-of-file mark: all that an item reader reads
  // (ItemReader::OfText).
  std::string_view ItemText() const {
    return bytes.view().substr(start, end - start);
  }
};

// FindDataFile for a name read from the configuration: where no file has the
// name in UTF-8, the name in the configuration's own encoding (its bytes as
// they stood in the file) is tried.
std::optional<std::filesystem::path> FindConfiguredFile(
    const KnowledgeBase& kb, const std::string& name);

// What a UTF-8 character cut off at the very end of a file's text is.
enum class CutEnd {
  kFault,  // a fault of the text, as any other
  // The end of a record cut off while it was appended (the reaction base):
  // the text ends before the character, so the record is read as cut off
  // and its bytes, that character's too, are moved aside as such a record's.
  kTornRecord,
};

// Checks the bytes of the data file `name` (text_encoding.h): in
// kb.FileEncoding when that is set, else in the encoding they show, up to an
// old end-of-file mark. Bytes that are not text of the encoding throw a
// KbError naming the file, the line and the byte offset of the fault.
DataFileText CheckedDataText(const KnowledgeBase& kb, const std::string& name,
                             FileBytes bytes, CutEnd cut_end = CutEnd::kFault);

// Finds (FindConfiguredFile), reads and checks the data file `name`. A
// missing or unreadable file throws a KbError naming it.
DataFileText ReadDataText(const KnowledgeBase& kb, const std::string& name,
                          CutEnd cut_end = CutEnd::kFault);

// The message lines for a decoding fault in the file `name`.
std::vector<std::string> DecodeFaultMessage(const std::string& name,
                                            TextEncoding encoding,
                                            const DecodeFault& fault);

// The message of `name` ending before what `expected` describes (an input
// past the end of the file), and the KbError that throws it.
std::vector<std::string> PastEndLines(const std::string& name,
                                      const std::string& expected);
[[noreturn]] void FailPastEndOfFile(const std::string& name,
                                    const std::string& expected);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_DATA_FILES_H_
