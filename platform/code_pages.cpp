/*
 * Converts bytes to Unicode and back for three 8-bit code pages. Codes below 128 pass straight
 * through as ASCII; the other 128 of each page come from a table built on first use. The way back
 * searches a sorted list made from those same tables, so the two directions cannot drift apart
 * when a table is edited. Both sets of tables are indexed by the numeric value of the CodePage
 * enumerator.
 */
#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace kompendium {

namespace {

// Codes 128 to 255 of code page 852 (Latin-2 of the old PCs).
constexpr std::array<char16_t, 128> kCp852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 128-135
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 136-143
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 144-151
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // 160-167
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // 176-183
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 200-207
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // 208-215
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // 216-223
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // 224-231
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // 232-239
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // 240-247
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // 248-255
};

// Mazovia: code page 437 with the Polish letters on 17 of its codes (small
// o with acute keeps its code 162).
constexpr std::array<std::pair<uint8_t, char16_t>, 17> kMazoviaLetters = {{
    {0x86, 0x0105},
    {0x8D, 0x0107},
    {0x8F, 0x0104},
    {0x90, 0x0118},
    {0x91, 0x0119},
    {0x92, 0x0142},
    {0x95, 0x0106},
    {0x98, 0x015A},
    {0x9C, 0x0141},
    {0x9E, 0x015B},
    {0xA0, 0x0179},
    {0xA1, 0x017B},
    {0xA3, 0x00D3},
    {0xA4, 0x0144},
    {0xA5, 0x0143},
    {0xA6, 0x017A},
    {0xA7, 0x017C},
}};

using HighTable = std::array<char32_t, 128>;

HighTable MakeTable(CodePage page) {
  HighTable table{};
  for (int code = 128; code < 256; ++code) {
    table[code - 128] = page == CodePage::kCp852
                            ? kCp852[code - 128]
                            : Cp437ToUnicode(static_cast<uint8_t>(code));
  }
  if (page == CodePage::kMazovia) {
    // Overwrites what code page 437 put there: index 6 (code 0x86) holds U+00E5 until this loop
    // stores U+0105.
    for (const auto& [code, letter] : kMazoviaLetters) {
      table[code - 128] = letter;
    }
  }
  return table;
}

const HighTable& Table(CodePage page) {
  // Must stand in the order of the CodePage enumerators, because the return below uses the
  // enumerator's value as the index. A new page needs its entry here, a larger array and a higher
  // count in ReverseTable.
  static const HighTable kTables[3] = {MakeTable(CodePage::kCp437),
                                       MakeTable(CodePage::kCp852),
                                       MakeTable(CodePage::kMazovia)};
  return kTables[static_cast<int>(page)];
}

using Reverse = std::vector<std::pair<char32_t, uint8_t>>;

const Reverse& ReverseTable(CodePage page) {
  static const std::array<Reverse, 3> kReverse = [] {
    std::array<Reverse, 3> all;
    for (int p = 0; p < 3; ++p) {
      const HighTable& table = Table(static_cast<CodePage>(p));
      for (int code = 128; code < 256; ++code) {
        all[p].emplace_back(table[code - 128], static_cast<uint8_t>(code));
      }
      // Pairs sort by character first and by code second, the order that the binary search in
      // UnicodeToCodePage depends on.
      std::sort(all[p].begin(), all[p].end());
    }
    return all;
  }();
  return kReverse[static_cast<int>(page)];
}

}  // namespace

char32_t CodePageToUnicode(CodePage page, uint8_t code) {
  if (code < 0x80) return code;
  return Table(page)[code - 128];
}

std::optional<uint8_t> UnicodeToCodePage(CodePage page, char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  const Reverse& reverse = ReverseTable(page);
  // Code 0 is the smallest second member, so the search cannot skip past the wanted character. For
  // U+0105 in Mazovia it looks for (0x0105, 0) and lands on (0x0105, 0x86).
  const auto it = std::lower_bound(reverse.begin(), reverse.end(),
                                   std::pair<char32_t, uint8_t>(ch, 0));
  // For a character that the page lacks, lower_bound stops at the next larger one or at the end,
  // so the match has to be checked.
  if (it == reverse.end() || it->first != ch) return std::nullopt;
  return it->second;
}

}  // namespace kompendium
