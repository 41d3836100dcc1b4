// Where the knowledge base is. A folder named with --base is used as it is.
// Otherwise the current folder is used when it holds a CONFIG.SYN, so a
// user's own base in its own folder works as it always did; else the user's
// working copy of the bundled base, $XDG_DATA_HOME/kompendium/base
// ($HOME/.local/share/kompendium/base without XDG_DATA_HOME), which is made
// on first use by copying the bundled base: the installed
// share/kompendium/base beside the program's bin/ folder, or data/ of the
// source tree the program was built from. An existing working copy is never
// overwritten. A folder without a CONFIG.SYN, or a working copy that cannot
// be made, is still returned: reading the configuration then ends the
// program with the missing-file message.
#ifndef KOMPENDIUM_APP_BASE_LOCATION_H_
#define KOMPENDIUM_APP_BASE_LOCATION_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kompendium {

// What the choice depends on, gathered from the process by FromProcess so
// that tests can give their own.
struct BaseSearch {
  std::optional<std::filesystem::path> named;  // --base DIR
  std::filesystem::path current = ".";
  std::string xdg_data_home;  // empty when unset
  std::string home;           // empty when unknown
  // Bundled bases in the order they are tried; the first holding a
  // CONFIG.SYN is copied.
  std::vector<std::filesystem::path> bundled;

  static BaseSearch FromProcess(std::optional<std::filesystem::path> named);
};

struct BaseChoice {
  std::filesystem::path folder;
  // One line when a working copy was made now, else empty.
  std::string notice;
};

BaseChoice ChooseBase(const BaseSearch& search);

// What copying the bundled base into the working copy's folder came to.
enum class CopyOutcome {
  kMade,    // this program made the working copy
  kThere,   // another program made it meanwhile; it is left as it is
  kFailed,  // there is none
};

// Copies the regular files of `from` (not its subfolders) into a fresh
// folder beside `to` and renames it to `to` as a whole, so that a copy cut
// short is never taken for the working copy and two programs starting at
// once do not mix their copies.
CopyOutcome CopyBase(const std::filesystem::path& from,
                     const std::filesystem::path& to);

// The working copy's folder; empty when neither XDG_DATA_HOME (absolute)
// nor HOME is known.
std::filesystem::path WorkingCopyFolder(const BaseSearch& search);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_BASE_LOCATION_H_
