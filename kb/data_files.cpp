#include "kb/data_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "kb/kb_error.h"
#include "kb/parallel_parts.h"
#include "platform/text_format.h"

namespace kompendium {

namespace fs = std::filesystem;

namespace {

// Bytes worth a part of their own in the check of a file's text.
constexpr size_t kCheckPartBytes = size_t{1} << 18;

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::optional<fs::path> FindDataFile(const fs::path& folder,
                                     const std::string& name) {
  std::string portable = name;
  for (char& c : portable) {
    if (c == '\\') c = '/';
  }
  fs::path path = folder / fs::path(portable);
  if (IsRegularFile(path)) return path;

  const std::string wanted = UpperAscii(path.filename().string());
  if (wanted.empty()) return std::nullopt;
  fs::path parent = path.parent_path();
  if (parent.empty()) parent = ".";
  std::error_code error;
  fs::directory_iterator it(parent, error);
  if (error) return std::nullopt;
  std::optional<fs::path> match;
  for (const fs::directory_entry& entry : it) {
    std::string candidate = entry.path().filename().string();
    if (UpperAscii(candidate) != wanted || !IsRegularFile(entry.path())) {
      continue;
    }
    // Several spellings of one name: take the first in name order, so the
    // choice does not depend on the order of the folder.
    if (!match || entry.path().filename() < match->filename()) {
      match = entry.path();
    }
  }
  return match;
}

namespace {

// The bytes of the file found at `path`; a failure names the file `name`.
FileBytes ReadFoundFile(const fs::path& path, const std::string& name) {
  FileBytes bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool read = fd >= 0 && ReadFileBytes(fd, 0, bytes);
  if (fd >= 0) ::close(fd);
  if (!read) {
    FailWith({"Nie mozna czytac pliku *" + name + "*."});
  }
  return bytes;
}

// Where the UTF-8 character that `text` ends inside begins: its last lead
// byte, when fewer bytes follow it than the character needs and all of them
// continue it; npos when the text ends between characters.
size_t CutUtf8CharacterStart(std::string_view text) {
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<uint8_t>(text[size - back]);
    if (byte >= 0x80 && byte < 0xC0) continue;  // a continuing byte
    const size_t length = byte >= 0xF0   ? 4
                          : byte >= 0xE0 ? 3
                          : byte >= 0xC0 ? 2
                                         : 1;
    return length > back ? size - back : std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

FileBytes ReadDataFile(const fs::path& folder, const std::string& name,
                       fs::path* found) {
  std::optional<fs::path> path = FindDataFile(folder, name);
  if (!path) FailWith({"Nie ma pliku *" + name + "*."});
  FileBytes bytes = ReadFoundFile(*path, name);
  if (found) *found = *path;
  return bytes;
}

std::vector<std::string> DecodeFaultMessage(const std::string& name,
                                            TextEncoding encoding,
                                            const DecodeFault& fault) {
  return {"Bledny tekst w pliku *" + name + "* (kodowanie " +
              std::string(EncodingName(encoding)) + "):",
          "wiersz " + std::to_string(fault.line) + ", bajt nr " +
              std::to_string(fault.offset) +
              " od poczatku pliku: " + fault.reason + ".",
          "Kodowanie plikow mozna podac opcja --encoding "
          "(cp437, cp852, mazovia, utf-8)."};
}

std::optional<fs::path> FindConfiguredFile(const KnowledgeBase& kb,
                                           const std::string& name) {
  std::optional<fs::path> path = FindDataFile(kb.Folder, name);
  if (!path && kb.ConfigurationEncoding != TextEncoding::kUtf8) {
    path = FindDataFile(kb.Folder, EncodeText(name, kb.ConfigurationEncoding));
  }
  return path;
}

DataFileText CheckedDataText(const KnowledgeBase& kb, const std::string& name,
                             FileBytes bytes, CutEnd cut_end) {
  // The old end-of-file mark ends the text; what follows it is never read.
  // A large file is searched and checked in parts at once.
  const std::string_view all = bytes.view();
  const size_t parts = PartCount(all.size(), kCheckPartBytes);
  std::vector<size_t> marks(parts);
  RunParts(parts, [&](size_t i) {
    marks[i] = all.substr(0, PartBegin(all.size(), parts, i + 1))
                   .find('\x1A', PartBegin(all.size(), parts, i));
  });
  const size_t mark =
      std::min(*std::min_element(marks.begin(), marks.end()), all.size());
  const std::string_view text = all.substr(0, mark);
  auto checked = [&kb](std::string_view t) {
    return CheckFileText(t, kb.FileEncoding,
                         PartCount(t.size(), kCheckPartBytes),
                         [](size_t n, const std::function<void(size_t)>& work) {
                           RunParts(n, work);
                         });
  };
  // A record cut off inside a UTF-8 character: the text ends where the
  // character begins when what comes before it is UTF-8 without a fault
  // (the cut bytes, taken for faults, must not make it look like a code
  // page).
  size_t end = mark;
  std::optional<TextCheck> check;
  if (const size_t cut = cut_end == CutEnd::kTornRecord
                             ? CutUtf8CharacterStart(text)
                             : std::string_view::npos;
      cut != std::string_view::npos) {
    TextCheck before = checked(text.substr(0, cut));
    if (before.encoding == TextEncoding::kUtf8 && !before.fault) {
      check = before;
      end = cut;
    }
  }
  if (!check) check = checked(text);
  if (check->fault) {
    FailWith(DecodeFaultMessage(name, check->encoding, *check->fault),
             static_cast<int>(check->fault->line));
  }
  // The check has seen every byte up to the mark (the cut character is no
  // ASCII); what lies behind it counts too.
  const bool ascii =
      check->ascii && end == mark && IsAsciiText(all.substr(mark));
  return {std::move(bytes), check->encoding, check->start, ascii, end};
}

DataFileText ReadDataText(const KnowledgeBase& kb, const std::string& name,
                          CutEnd cut_end) {
  // The path found already holds the folder, so it is read as it stands.
  const std::optional<fs::path> path = FindConfiguredFile(kb, name);
  if (!path) FailWith({"Nie ma pliku *" + name + "*."});
  return CheckedDataText(kb, name, ReadFoundFile(*path, name), cut_end);
}

std::vector<std::string> PastEndLines(const std::string& name,
                                      const std::string& expected) {
  return {"Czytanie poza koncem pliku *" + name + "*:",
          "brak " + expected + "."};
}

void FailPastEndOfFile(const std::string& name, const std::string& expected) {
  FailWith(PastEndLines(name, expected));
}

}  // namespace kompendium
