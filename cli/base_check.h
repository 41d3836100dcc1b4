// The check of a whole base: the configuration, the substance lists and the
// reaction base read as the loader reads them, with the insertion and the
// reverse augmentation of loading, but going on after a problem so that
// every problem is found, each with its file, its line and the loader's
// words. Errors are what would stop the program at start; warnings what the
// loader only reports or does not see: a name listed twice, a record naming
// an unknown substance, a duplicate record, a cell that is full (one method
// more for it stops the program).
#ifndef KOMPENDIUM_CLI_BASE_CHECK_H_
#define KOMPENDIUM_CLI_BASE_CHECK_H_

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace kompendium {

struct BaseProblem {
  bool error = false;  // else a warning
  std::string file;    // as configured ("CONFIG.SYN" for the configuration)
  int line = 0;        // 1-based; 0 when the problem has no line
  std::string message;
  bool operator==(const BaseProblem&) const = default;
};

// Every problem of the base in `folder`, in the order the loader meets them,
// its files read in `encoding` when that is set (as the loader reads them
// with KnowledgeBase::FileEncoding). The reaction base is read in parts at
// once as the loader reads it, or in `record_parts` parts when that is not
// 0 (the findings are the same).
std::vector<BaseProblem> CheckBase(
    const std::filesystem::path& folder,
    std::optional<TextEncoding> encoding = std::nullopt,
    size_t record_parts = 0);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_BASE_CHECK_H_
