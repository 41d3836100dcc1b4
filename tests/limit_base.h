// The generated knowledge base at the format's limits that the benchmarks
// and the tests share: 9999 main and 22767 auxiliary names, 32767 records, 20
// methods per cell, written as CONFIG.SYN, surowce.txt and baza.txt into a
// folder. The same base on every call (a fixed pseudo-random sequence).
#ifndef KOMPENDIUM_TESTS_LIMIT_BASE_H_
#define KOMPENDIUM_TESTS_LIMIT_BASE_H_

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "kb/knowledge_base.h"
#include "kb/load_knowledge_base.h"
#include "platform/console.h"
#include "ui/console_loading.h"

namespace kompendium::limit_base {

namespace fs = std::filesystem;

inline constexpr int kMainNames = 9999;
inline constexpr int kAuxNames = 22767;
inline constexpr int kRecords = 32767;
inline constexpr int kMethodsPerCell = 20;

// A small deterministic generator, so every run reads the same base.
class Lcg {
 public:
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  int Below(int n) {
    return static_cast<int>(Next() % static_cast<uint32_t>(n));
  }

 private:
  uint64_t state_ = 12345;
};

inline std::string MainName(int i) {
  // Every tenth name holds a comma and is written quoted.
  if (i % 10 == 0) return "kwas " + std::to_string(i) + ", ester metylowy";
  return "substancja organiczna nr " + std::to_string(i);
}

inline std::string AuxName(int k) {
  return "odczynnik pomocniczy " + std::to_string(k);
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The base: a tenth of the records fill whole cells of 20 methods with
// auxiliary second substrates; the rest have random substances, two thirds
// of them a main second substrate, placed so that no cell gets more than 20
// methods after the reverse augmentation.
inline void GenerateBase(const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "CONFIG.SYN",
            "Maksymalna liczba surowcow glownych," +
                std::to_string(kMainNames) +
                "\r\nMaksymalna liczba surowcow pomocniczych," +
                std::to_string(kAuxNames) + "\r\nMaksymalna liczba opisow," +
                std::to_string(kRecords) + "\r\nMaksymalna liczba metod," +
                std::to_string(kMethodsPerCell) +
                "\r\nBaza reakcji,baza.txt\r\nSurowce,surowce.txt\r\n"
                "Listing,T\r\n");

  std::string lists;
  for (int i = 1; i <= kMainNames; ++i) {
    std::string name = MainName(i);
    lists += i % 10 == 0 ? "\"" + name + "\"\r\n" : name + "\r\n";
  }
  lists += "koniecsurowcowglownych\r\n";
  for (int k = 1; k <= kAuxNames; ++k) lists += AuxName(k) + "\r\n";
  lists += "koniecpomocniczych\r\n";
  WriteFile(folder / "surowce.txt", lists);

  Lcg random;
  std::map<std::pair<int, int>, int> methods;  // per (S1, P) after exchange
  std::string base;
  base.reserve(static_cast<size_t>(kRecords) * 170);
  auto write = [&](const std::string& s1, const std::string& p,
                   const std::string& s2, int number) {
    std::string d = "metoda nr " + std::to_string(number) +
                    ": ogrzewanie w rozpuszczalniku, wydajnosc " +
                    std::to_string(30 + number % 70) + "%, lit. " +
                    std::to_string(1950 + number % 70);
    base += "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
            "\"\r\n\xDB\r\n";
  };
  int written = 0;
  const int full_cells = kRecords / 10 / kMethodsPerCell;
  for (int c = 0; c < full_cells; ++c) {
    const int s1 = 1 + random.Below(kMainNames);
    const int p = 1 + random.Below(kMainNames);
    if (methods[{s1, p}] != 0) continue;
    methods[{s1, p}] = kMethodsPerCell;
    for (int m = 0; m < kMethodsPerCell; ++m) {
      write(MainName(s1), MainName(p), AuxName(1 + random.Below(kAuxNames)),
            ++written);
    }
  }
  while (written < kRecords) {
    const int s1 = 1 + random.Below(kMainNames);
    // Products are drawn from a fifth of the names, so cells fill up.
    const int p = 1 + random.Below(kMainNames / 5);
    int& forward = methods[{s1, p}];
    if (random.Below(3) == 0) {
      if (forward >= kMethodsPerCell) continue;
      ++forward;
      write(MainName(s1), MainName(p), AuxName(1 + random.Below(kAuxNames)),
            ++written);
      continue;
    }
    const int s2 = 1 + random.Below(kMainNames);
    int& backward = methods[{s2, p}];
    if (s2 == s1 || forward >= kMethodsPerCell || backward >= kMethodsPerCell) {
      continue;
    }
    ++forward;
    ++backward;
    write(MainName(s1), MainName(p), MainName(s2), ++written);
  }
  WriteFile(folder / "baza.txt", base);
}

// Generates the base into a fresh temporary folder, loads it into `kb` as
// start-up does (LoadKnowledgeBase on the console) and removes the folder
// again.
inline void LoadGeneratedBase(KnowledgeBase& kb, Console& io) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("kompendium_limit_base_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  GenerateBase(folder);
  kb.Folder = folder;
  try {
    LoadKnowledgeBase(kb, io);
  } catch (...) {
    fs::remove_all(folder);
    throw;
  }
  fs::remove_all(folder);
}

}  // namespace kompendium::limit_base

#endif  // KOMPENDIUM_TESTS_LIMIT_BASE_H_
