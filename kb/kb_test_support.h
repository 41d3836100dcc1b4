// Helpers for the knowledge-base tests: a temporary folder for data files,
// a knowledge base with its tables created, and the two ways a scripted run
// stops: the program ends, or the script runs out.
#ifndef KOMPENDIUM_KB_KB_TEST_SUPPORT_H_
#define KOMPENDIUM_KB_KB_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"

namespace kompendium::testing_support {

// A fresh folder under the test's temporary directory, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("kb_test_" + std::to_string(::getpid()) + "_" +
             std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it is missing.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A knowledge base with the given limits and every table created.
inline void CreateKb(KnowledgeBase& kb, int max_main, int max_aux,
                     int max_descriptions, int methods_per_cell) {
  kb.MaxMain = static_cast<int32_t>(max_main);
  kb.MaxAux = static_cast<int32_t>(max_aux);
  kb.MaxDescriptions = static_cast<int32_t>(max_descriptions);
  kb.MaxSlots = static_cast<int32_t>(2 * methods_per_cell);
  kb.CreateTables();
}

// Every entry of a name table, entry 0 included, for comparing.
inline std::vector<std::string> Names(const NameTable& table) {
  return {table.views().begin(), table.views().end()};
}

// Fills the name tables and indexes as the substance list reader does.
inline void SetNames(KnowledgeBase& kb, const std::vector<std::string>& main,
                     const std::vector<std::string>& aux = {}) {
  for (size_t i = 0; i < main.size(); ++i) {
    kb.MainNames.at(i + 1) = main[i];
    kb.MainIndex.Add(main[i], static_cast<int32_t>(i + 1));
  }
  for (size_t i = 0; i < aux.size(); ++i) {
    kb.AuxNames.at(i + 1) = aux[i];
    kb.AuxIndex.Add(aux[i], static_cast<int32_t>(i + 1));
  }
  kb.MainCount = static_cast<int32_t>(main.size());
  kb.AuxCount = static_cast<int32_t>(aux.size());
}

// Runs `f`, which must end the program (ESC or a fatal message), and returns
// how it ended. A script that runs out first is a failure.
template <typename F>
ProgramEnd ExpectProgramEnd(F&& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const ScriptEnd&) {
    ADD_FAILURE() << "the script ran out before the program ended";
    return {-1, {}};
  }
  ADD_FAILURE() << "the program did not end";
  return {-1, {}};
}

// Runs `f`, which must still be waiting for a key when the headless console's
// script runs out; ending the program or returning is a failure.
template <typename F>
void ExpectScriptEnd(F&& f) {
  try {
    f();
  } catch (const ScriptEnd&) {
    return;
  } catch (const ProgramEnd& end) {
    ADD_FAILURE() << "the program ended with status " << end.exit_status
                  << " before the script ran out";
    return;
  }
  ADD_FAILURE() << "returned before the script ran out";
}

// A file or folder of the source tree that a test reads: below the folder
// that KOMPENDIUM_SOURCE_DIR names when it is set, else below the tree the
// build was configured from. When it is missing the test fails with a
// message that says where it looked.
inline std::filesystem::path SourcePath(const std::string& relative) {
  const char* env = std::getenv("KOMPENDIUM_SOURCE_DIR");
  const std::filesystem::path path =
      std::filesystem::path(env ? env : KOMPENDIUM_SOURCE_DIR) / relative;
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error(
        "missing " + path.string() +
        (env ? " (below KOMPENDIUM_SOURCE_DIR, which names the source tree)"
             : " (below the source tree the build was configured from; set "
               "KOMPENDIUM_SOURCE_DIR to name another)"));
  }
  return path;
}

// The screen's rows joined by '\n', without the empty rows at its bottom.
inline std::string Shown(const std::string& dump) {
  std::string out = dump;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The insertions a loader reports, one line each in order: "stored N" for
// a run reported at once, "stored" for one stored method reported alone,
// otherwise the outcome's number and the method's names.
class InsertionLog : public LoadReporter {
 public:
  void Inserted(const KnowledgeBase& /*kb*/, const InsertResult& result,
                const MethodText& method) override {
    lines.push_back(result.outcome == InsertOutcome::kStored
                        ? std::string("stored")
                        : std::to_string(static_cast<int>(result.outcome)) +
                              " " + std::string(method.s1) + "+" +
                              std::string(method.s2) + "->" +
                              std::string(method.p));
  }
  void StoredRun(const KnowledgeBase& /*kb*/, size_t count) override {
    lines.push_back("stored " + std::to_string(count));
  }
  std::vector<std::string> lines;
};

}  // namespace kompendium::testing_support

#endif  // KOMPENDIUM_KB_KB_TEST_SUPPORT_H_
