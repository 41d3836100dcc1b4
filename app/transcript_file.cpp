/*
 * Choosing the transcript's path takes two steps: FromProcess gathers the folders from the process
 * and its environment, and TranscriptFile then decides from that struct, asking IsInside about
 * each candidate. An unknown start or home folder stays empty and is passed over.
 */
#include "app/transcript_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#ifndef KOMPENDIUM_SOURCE_DATA_DIR
#define KOMPENDIUM_SOURCE_DATA_DIR ""
#endif

namespace kompendium {

namespace fs = std::filesystem;

TranscriptPlace TranscriptPlace::FromProcess(std::optional<std::string> named,
                                             std::string default_name) {
  TranscriptPlace place;
  place.named = std::move(named);
  place.default_name = std::move(default_name);
  std::error_code error;
  place.start = fs::current_path(error);
  if (error) place.start.clear();
  // An unset or empty HOME falls back to the password entry of the effective user.
  if (const char* home = std::getenv("HOME"); home && *home) {
    place.home = home;
  } else if (const passwd* user = ::getpwuid(::geteuid());
             user && user->pw_dir) {
    place.home = user->pw_dir;
  }
  const fs::path source_data = KOMPENDIUM_SOURCE_DATA_DIR;
  if (!source_data.empty()) place.source_tree = source_data.parent_path();
  place.temporary = fs::temp_directory_path(error);
  if (error) place.temporary = "/tmp";
  return place;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  std::error_code error;
  const fs::path p = fs::weakly_canonical(fs::absolute(path, error), error);
  const fs::path f = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) return false;
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the empty last part of "dir/"
    // Whole path parts are compared, not characters, so /src/kompendium-stary is not inside
    // /src/kompendium.
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

fs::path TranscriptFile(const TranscriptPlace& place) {
  // An absolute name replaces the start folder in this join, and a named file skips the source
  // tree check.
  if (place.named) return place.start / *place.named;
  for (const fs::path& folder : {place.start, place.home}) {
    if (!folder.empty() && !IsInside(folder, place.source_tree)) {
      return folder / place.default_name;
    }
  }
  return place.temporary / place.default_name;
}

}  // namespace kompendium
