// Helpers for the start-up and menu tests: a folder with a small knowledge
// base, fixed memory figures, and a way to run until the program ends.
#ifndef KOMPENDIUM_APP_APP_TEST_SUPPORT_H_
#define KOMPENDIUM_APP_APP_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/memory_info.h"
#include "platform/program_end.h"

namespace kompendium::app_testing {

class BaseFolder {
 public:
  BaseFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("app_test_" + std::to_string(::getpid()) + "_" +
             std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BaseFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BaseFolder(const BaseFolder&) = delete;
  BaseFolder& operator=(const BaseFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // CONFIG.SYN naming reakcje.txt and surowce.txt.
  void WriteConfig(int max_main, int max_aux, int max_descriptions,
                   int methods_per_cell) const {
    Write("CONFIG.SYN",
          "Surowce glowne," + std::to_string(max_main) +
              "\r\nSurowce pomocnicze," + std::to_string(max_aux) +
              "\r\nOpisy," + std::to_string(max_descriptions) +
              "\r\nMetody na pare," + std::to_string(methods_per_cell) +
              "\r\nBaza reakcji,reakcje.txt\r\nBaza surowcow,surowce.txt\r\n"
              "Listing,T\r\n");
  }

 private:
  std::filesystem::path path_;
};

// One record in the written form of the reaction base.
inline std::string Record(const std::string& s1, const std::string& p,
                          const std::string& s2, const std::string& d) {
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xdb\r\n";
}

inline MemoryFigures FixedMemory() { return {4000000, 4100000}; }

// Runs `f` until the program ends and returns how it ended.
template <typename F>
ProgramEnd RunToEnd(F&& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the program did not end";
  return {-1, {}};
}

}  // namespace kompendium::app_testing

#endif  // KOMPENDIUM_APP_APP_TEST_SUPPORT_H_
