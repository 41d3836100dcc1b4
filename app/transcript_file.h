// Where the screen transcript is written. A file named on the command line
// is used as named, a relative name taken in the folder the program started
// in. Without one, kompendium-YYYYMMDD-HHMMSS.txt goes into the start folder,
// unless that folder lies inside the source tree the program was built from
// (./run.sh starts the program in the tree's top folder): the program never
// writes into the source tree, so the file then goes into the home folder
// (or, without one, the temporary folder).
#ifndef KOMPENDIUM_APP_TRANSCRIPT_FILE_H_
#define KOMPENDIUM_APP_TRANSCRIPT_FILE_H_

#include <filesystem>
#include <optional>
#include <string>

namespace kompendium {

struct TranscriptPlace {
  std::optional<std::string> named;   // --transcript FILE
  std::string default_name;           // kompendium-YYYYMMDD-HHMMSS.txt
  std::filesystem::path start;        // absolute; empty when unknown
  std::filesystem::path source_tree;  // empty when not known
  std::filesystem::path home;         // empty when unknown
  std::filesystem::path temporary;

  // The process's start folder, home folder and temporary folder, and the
  // source tree this program was built from.
  static TranscriptPlace FromProcess(std::optional<std::string> named,
                                     std::string default_name);
};

std::filesystem::path TranscriptFile(const TranscriptPlace& place);

// True when `path` is `folder` or lies below it (both made absolute and
// free of symbolic links as far as they exist).
bool IsInside(const std::filesystem::path& path,
              const std::filesystem::path& folder);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_TRANSCRIPT_FILE_H_
