// Start-up's loading of the knowledge base from three fuzzed files: the
// input is CONFIG.SYN, the substance list and the reaction base, separated
// by NUL bytes, written as CONFIG.SYN, lista.txt and baza.txt into a scratch
// folder. The configuration decides which files are loaded (seeds name the
// two written ones). An optional fourth part, after one more NUL, is the key
// script, one key per byte, for the waits after duplicate and full-cell
// reports; without it the first such wait ends the run. The input's length
// picks the encoding the files are read in: found from their bytes, or named
// as by --encoding (each of the four). A fatal message (ProgramEnd) or the
// end of the key script (ScriptEnd) is an expected outcome; any other
// exception, a sanitizer report or a broken table after a successful load is
// a finding.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "kb/configuration.h"
#include "kb/knowledge_base.h"
#include "kb/table_memory.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "platform/text_encoding.h"
#include "platform/unicode_text.h"
#include "ui/console_loading.h"

namespace {

using kompendium::KnowledgeBase;

// Names that would reach outside the scratch folder are not followed.
bool StaysInFolder(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  const std::filesystem::path path(name);
  if (path.has_root_path()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

// The pair (code, number) is in cell (s1, p) with the same description text.
bool HasPair(const KnowledgeBase& kb, int s1, int p, int code,
             std::string_view text) {
  for (const kompendium::NumberedPair& n :
       kb.ReactionTable.Pairs(s1, p, kompendium::PairWalk::kLeading)) {
    if (n.pair.second_substrate == code &&
        kb.Descriptions.at(static_cast<size_t>(n.pair.description)) == text) {
      return true;
    }
  }
  return false;
}

// Text as the decoder gives it: valid UTF-8, composed.
bool IsProgramText(const std::string& text) {
  bool valid = true;
  kompendium::ForEachCodePoint(
      text, [&](char32_t ch) { valid = valid && ch != 0xFFFD; });
  return valid && kompendium::ComposeText(text) == text;
}

// What a loaded knowledge base must hold whatever the files were.
void CheckLoaded(const KnowledgeBase& kb) {
  for (const auto* table : {&kb.MainNames, &kb.AuxNames}) {
    for (const std::string_view text : table->views()) {
      FUZZ_CHECK(IsProgramText(std::string(text)));
    }
  }
  for (size_t d = 0; d < kb.Descriptions.size(); ++d) {
    FUZZ_CHECK(IsProgramText(std::string(kb.Descriptions[d])));
  }
  FUZZ_CHECK(kb.MainCount >= 0 && kb.MainCount <= kb.MaxMain);
  FUZZ_CHECK(kb.AuxCount >= 0 && kb.AuxCount <= kb.MaxAux);
  FUZZ_CHECK(kb.DescriptionCount >= 0 &&
             kb.DescriptionCount <= kb.MaxDescriptions);
  FUZZ_CHECK(kb.BaseMethodCount == kb.DescriptionCount);
  FUZZ_CHECK(kb.DescriptionToUse == -1);

  long pairs = 0;
  const auto& table = kb.ReactionTable;
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    FUZZ_CHECK(s1 >= 1 && s1 <= kb.MainCount && p >= 1 && p <= kb.MainCount);
    FUZZ_CHECK(table.pair_count() * 2 == kb.MaxSlots);
    bool ended = false;
    for (const kompendium::NumberedPair& n :
         table.Pairs(cell, kompendium::PairWalk::kAll)) {
      const int code = n.pair.second_substrate;
      const int number = n.pair.description;
      if (code == 0) {
        // Loading leaves the pairs of a cell contiguous from slot 1.
        FUZZ_CHECK(number == 0);
        ended = true;
        continue;
      }
      FUZZ_CHECK(!ended);
      ++pairs;
      FUZZ_CHECK(number >= 1 && number <= kb.DescriptionCount);
      if (kb.IsAux(code)) {
        FUZZ_CHECK(code - kb.AuxBase >= 1 && code - kb.AuxBase <= kb.AuxCount);
      } else {
        FUZZ_CHECK(code >= 1 && code <= kb.MainCount);
        // The reverse augmentation stored the exchanged form.
        FUZZ_CHECK(HasPair(kb, code, p, s1,
                           kb.Descriptions[static_cast<size_t>(number)]));
      }
    }
  });
  FUZZ_CHECK(kb.TotalMethodCount == kb.BaseMethodCount + kb.ExchangeCount);
  FUZZ_CHECK(pairs == kb.TotalMethodCount);
  long substrate_total = 0;
  long product_total = 0;
  for (int32_t n : kb.SubstrateCounts) substrate_total += n;
  for (int32_t n : kb.ProductCounts) product_total += n;
  FUZZ_CHECK(substrate_total == pairs && product_total == pairs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const size_t cut = i < 3 ? rest.find('\0') : std::string_view::npos;
    parts[i] = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view()
                                         : rest.substr(cut + 1);
  }
  const std::filesystem::path& folder = kompendium::fuzz::FreshScratchFolder();
  kompendium::fuzz::WriteFile(folder / "CONFIG.SYN", parts[0]);
  kompendium::fuzz::WriteFile(folder / "lista.txt", parts[1]);
  kompendium::fuzz::WriteFile(folder / "baza.txt", parts[2]);

  kompendium::HeadlessConsole io;
  for (char key : parts[3]) io.Type(std::string(1, key));
  KnowledgeBase kb;
  kb.Folder = folder;
  using kompendium::TextEncoding;
  constexpr std::optional<TextEncoding> kEncodings[] = {
      std::nullopt, TextEncoding::kCp437, TextEncoding::kCp852,
      TextEncoding::kMazovia, TextEncoding::kUtf8};
  kb.FileEncoding = kEncodings[size % 5];
  try {
    kompendium::ReadConfiguration(kb, io);
    // The reader itself rejects limits outside their ranges.
    FUZZ_CHECK(kb.MaxMain >= 1 && kb.MaxMain <= kompendium::kLargestMaxMain);
    FUZZ_CHECK(kb.MaxAux >= 1 && kb.MaxAux <= kompendium::kLargestMaxAux);
    FUZZ_CHECK(kb.MaxDescriptions >= 1 &&
               kb.MaxDescriptions <= kompendium::kLargestMaxDescriptions);
    FUZZ_CHECK(kb.MaxSlots >= 2 && kb.MaxSlots % 2 == 0);
    if (!StaysInFolder(kb.SubstanceListFile) ||
        !StaysInFolder(kb.ReactionBaseFile)) {
      return 0;
    }
    // Limits up to the 32-bit codes are valid; the fuzzer keeps to tables
    // that fit in its memory, as start-up's estimate would.
    if (kompendium::TableBytesAtLeast(kb) > (int64_t{64} << 20)) return 0;
    kb.CreateTables();
    kompendium::LoadSubstanceLists(kb, io);
    kb.QuietDuplicates = false;
    kb.DescriptionToUse = -1;
    kompendium::LoadReactionBase(kb, io);
    kb.BaseMethodCount = kb.DescriptionCount;
    kompendium::ReverseAugmentation(kb, io);
    CheckLoaded(kb);
  } catch (const kompendium::ProgramEnd&) {
    // A fatal message, or ESC from the script.
  } catch (const kompendium::ScriptEnd&) {
    // A key wait after the script ran out.
  }
  return 0;
}
