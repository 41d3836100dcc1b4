#include "app/base_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "kb/configuration.h"
#include "kb/data_files.h"

#ifndef KOMPENDIUM_SOURCE_DATA_DIR
#define KOMPENDIUM_SOURCE_DATA_DIR ""
#endif

namespace kompendium {

namespace fs = std::filesystem;

namespace {

bool HoldsConfiguration(const fs::path& folder) {
  return FindDataFile(folder, kConfigurationFile).has_value();
}

// Whether `folder` is one of the bundled bases (the source tree's data/,
// an installed share/kompendium/base), which the program never writes into.
bool IsBundled(const BaseSearch& search, const fs::path& folder) {
  for (const fs::path& bundled : search.bundled) {
    std::error_code error;
    if (fs::equivalent(folder, bundled, error)) return true;
  }
  return false;
}

}  // namespace

BaseSearch BaseSearch::FromProcess(std::optional<fs::path> named) {
  BaseSearch search;
  search.named = std::move(named);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"))
    search.xdg_data_home = xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    search.home = home;
  } else if (const passwd* user = ::getpwuid(::geteuid());
             user && user->pw_dir) {
    search.home = user->pw_dir;
  }
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    search.bundled.push_back(program.parent_path().parent_path() / "share" /
                             "kompendium" / "base");
  }
  const fs::path source = KOMPENDIUM_SOURCE_DATA_DIR;
  if (!source.empty()) search.bundled.push_back(source);
  return search;
}

CopyOutcome CopyBase(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  const fs::path fresh = to.parent_path() / (to.filename().string() + ".nowa." +
                                             std::to_string(::getpid()));
  fs::remove_all(fresh, error);
  bool copied = fs::create_directory(fresh, error);
  for (fs::directory_iterator it(from, error), end;
       copied && !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path copy = fresh / it->path().filename();
    copied = fs::copy_file(it->path(), copy, error);
    // The copy is the user's own, to append to, even when the bundled files
    // are read-only (an installed base, a source tree made read-only).
    if (copied)
      fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add,
                      error);
  }
  bool made = false;
  if (copied && !error) {
    // Onto a folder another program has filled meanwhile the rename fails.
    fs::rename(fresh, to, error);
    made = !error;
  }
  fs::remove_all(fresh, error);
  if (made) return CopyOutcome::kMade;
  return fs::is_directory(to, error) ? CopyOutcome::kThere
                                     : CopyOutcome::kFailed;
}

fs::path WorkingCopyFolder(const BaseSearch& search) {
  // A relative XDG_DATA_HOME is invalid and ignored.
  fs::path data = search.xdg_data_home;
  if (data.empty() || !data.is_absolute()) {
    if (search.home.empty()) return {};
    data = fs::path(search.home) / ".local" / "share";
  }
  return data / "kompendium" / "base";
}

BaseChoice ChooseBase(const BaseSearch& search) {
  if (search.named) return {*search.named, ""};
  if (HoldsConfiguration(search.current) &&
      !IsBundled(search, search.current)) {
    return {search.current, ""};
  }
  const fs::path copy = WorkingCopyFolder(search);
  if (copy.empty()) {
    // No folder for a working copy (no home folder known): as when one
    // cannot be made, a folder without a CONFIG.SYN, whose loading ends
    // with the message for a missing CONFIG.SYN; never the bundled base.
    return {IsBundled(search, search.current)
                ? search.current / "brak-kopii-roboczej"
                : search.current,
            ""};
  }
  std::error_code error;
  if (fs::exists(copy, error)) return {copy, ""};
  for (const fs::path& bundled : search.bundled) {
    if (!HoldsConfiguration(bundled)) continue;
    const CopyOutcome outcome = CopyBase(bundled, copy);
    if (outcome == CopyOutcome::kFailed) break;
    if (outcome == CopyOutcome::kThere) return {copy, ""};
    return {copy, "Utworzono kopie robocza bazy w " + copy.string() + " (z " +
                      bundled.string() + ")."};
  }
  return {copy, ""};
}

}  // namespace kompendium
