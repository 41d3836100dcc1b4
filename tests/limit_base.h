// The generated knowledge bases that the benchmarks and the tests share,
// written as CONFIG.SYN, surowce.txt and baza.txt into a folder: the base at
// the format's limits (9999 main and 22767 auxiliary names, 32767 records, 20
// methods per cell), and large bases of realistic shape beyond them. The same
// base on every call (a fixed pseudo-random sequence).
#ifndef KOMPENDIUM_TESTS_LIMIT_BASE_H_
#define KOMPENDIUM_TESTS_LIMIT_BASE_H_

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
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
  // Uniform in (0, 1): Next() gives 31 bits.
  double Uniform() { return (Next() + 0.5) / 2147483648.0; }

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

// A large base of realistic shape, for the benchmarks beyond the format's
// limits: `substances` main names (and a tenth as many reagents), `records`
// records, `methods_per_cell` methods a cell. Substances are drawn with a
// heavy-tailed distribution, as in metabolic networks: the few most
// frequent ones (the hubs) stand in thousands of methods, most in a few.
// Names are 8 to 60 characters long, descriptions 20 to 500. The same base
// on every call for the same shape.
struct LargeShape {
  int substances = 30000;
  int records = 100000;
  int methods_per_cell = 20;
  int reagents() const { return std::max(1, substances / 10); }
};

inline const char* const kNameParts[] = {
    "2-okso",    "3-hydroksy", "N-acetylo",   "metylo",      "fosfo",
    "amino",     "karboksy",   "dehydro",     "glukozo",     "rybo",
    "fruktozo",  "butanoilo",  "pirogronian", "bursztynian", "glutaminian",
    "cytrynian", "koenzym",    "-CoA",        "-6-fosforan", "-1,6-bisfosforan",
    "kwas",      "ester",      "L-",          "D-",          "(S)-",
    "(R)-",      "trans-",     "cis-"};

// A name of 8 to 60 characters, unique by its number.
inline std::string LargeName(const char* kind, int i) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  std::string name;
  const int parts = 1 + static_cast<int>(h % 4);
  for (int k = 0; k < parts; ++k) {
    name += kNameParts[(h >> (5 * k + 2)) % std::size(kNameParts)];
  }
  name += ' ';
  name += kind;
  name += std::to_string(i);
  return name;
}

inline std::string LargeMainName(int i) { return LargeName("", i); }
inline std::string LargeAuxName(int k) { return LargeName("r", k); }

// A heavy-tailed draw of 1..n: low numbers are far more frequent (the
// density falls as x^(-2/3)); the hubs are spread over the list by a fixed
// permutation.
inline int HeavyTailed(Lcg& random, int n) {
  const double u = random.Uniform();
  const int rank = std::min(n - 1, static_cast<int>(n * u * u * u));
  // 7919 is prime, so rank -> rank * 7919 mod n is a permutation whenever n
  // is not a multiple of it.
  const int64_t step = n % 7919 == 0 ? 1 : 7919;
  return 1 + static_cast<int>((rank * step) % n);
}

inline const char* const kDescriptionWords[] = {
    "ogrzewanie",  "w",           "rozpuszczalniku", "wydajnosc",
    "katalizator", "pod",         "chlodnica",       "zwrotna",
    "przez",       "godzin",      "mieszanie",       "temperatura",
    "pokojowa",    "ekstrakcja",  "eterem",          "krystalizacja",
    "z",           "etanolu",     "enzym",           "pH",
    "bufor",       "fosforanowy", "inkubacja",       "lit.",
    "oczyszczanie"};

inline void GenerateLargeBase(const fs::path& folder, const LargeShape& shape) {
  fs::create_directories(folder);
  WriteFile(folder / "CONFIG.SYN",
            "Maksymalna liczba surowcow glownych," +
                std::to_string(shape.substances) +
                "\r\nMaksymalna liczba surowcow pomocniczych," +
                std::to_string(shape.reagents()) +
                "\r\nMaksymalna liczba opisow," +
                std::to_string(shape.records) + "\r\nMaksymalna liczba metod," +
                std::to_string(shape.methods_per_cell) +
                "\r\nBaza reakcji,baza.txt\r\nSurowce,surowce.txt\r\n"
                "Listing,T\r\n");
  std::string lists;
  for (int i = 1; i <= shape.substances; ++i) {
    lists += '"' + LargeMainName(i) + "\"\r\n";
  }
  lists += "koniecsurowcowglownych\r\n";
  for (int k = 1; k <= shape.reagents(); ++k) {
    lists += '"' + LargeAuxName(k) + "\"\r\n";
  }
  lists += "koniecpomocniczych\r\n";
  WriteFile(folder / "surowce.txt", lists);

  Lcg random;
  // Methods per cell after the exchange, so no cell overflows.
  std::unordered_map<uint64_t, int> methods;
  methods.reserve(static_cast<size_t>(shape.records) * 2);
  auto cell = [&](int s1, int p) -> int& {
    return methods[static_cast<uint64_t>(s1) << 32 | static_cast<uint32_t>(p)];
  };
  std::string base;
  base.reserve(static_cast<size_t>(shape.records) * 330);
  std::string d;
  int written = 0;
  while (written < shape.records) {
    const int s1 = HeavyTailed(random, shape.substances);
    const int p = HeavyTailed(random, shape.substances);
    if (s1 == p) continue;
    const bool aux = random.Below(3) == 0;
    const int s2 = aux ? HeavyTailed(random, shape.reagents())
                       : HeavyTailed(random, shape.substances);
    int& forward = cell(s1, p);
    if (forward >= shape.methods_per_cell) continue;
    if (!aux) {
      if (s2 == s1 || s2 == p) continue;
      int& backward = cell(s2, p);
      if (backward >= shape.methods_per_cell) continue;
      ++backward;
    }
    ++forward;
    ++written;
    // 20 to 500 characters, most of them short.
    const double u = random.Uniform();
    const size_t length = 20 + static_cast<size_t>(480 * u * u);
    d = "metoda " + std::to_string(written) + ":";
    while (d.size() < length) {
      d += ' ';
      d += kDescriptionWords[random.Below(
          static_cast<int>(std::size(kDescriptionWords)))];
    }
    d.resize(length);
    if (d.back() == ' ') d.back() = '.';
    base += '"';
    base += LargeMainName(s1);
    base += "\",\"";
    base += LargeMainName(p);
    base += "\",\"";
    base += aux ? LargeAuxName(s2) : LargeMainName(s2);
    base += "\"\r\n\"";
    base += d;
    base += "\"\r\n\xDB\r\n";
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
