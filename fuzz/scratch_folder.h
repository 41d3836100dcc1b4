// A folder of the fuzz process's own for the files a target writes, emptied
// before every input so nothing of one input is seen by the next.
#ifndef KOMPENDIUM_FUZZ_SCRATCH_FOLDER_H_
#define KOMPENDIUM_FUZZ_SCRATCH_FOLDER_H_

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"

namespace kompendium::fuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kompendium_fuzz_XXXXXX")
            .string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    std::filesystem::path made(pattern);
    // Removed at exit; a crash leaves it behind in the temporary folder.
    static struct Remover {
      std::filesystem::path path;
      ~Remover() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    } remover{made};
    return made;
  }();
  return folder;
}

// Empties the scratch folder and returns it.
inline const std::filesystem::path& FreshScratchFolder() {
  const std::filesystem::path& folder = ScratchFolder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
  return folder;
}

inline void WriteFile(const std::filesystem::path& path,
                      std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

}  // namespace kompendium::fuzz

#endif  // KOMPENDIUM_FUZZ_SCRATCH_FOLDER_H_
