// The knowledge base: the limits read from the configuration, the name and
// description tables, the reaction table, the per-substance counters and the
// switches of the insertion. One plain struct, created at start-up and passed
// by reference; member names follow the program's own vocabulary.
//
// Substance codes (32 bits): 1..MaxMain index MainNames, AuxBase + k names
// auxiliary substance k of AuxNames, 0 is none; any code at or above AuxBase
// is auxiliary. AuxBase is 10000 while MaxMain is below 10000, so a base
// within 9999 main substances has the codes 10000 + k; a larger main table
// moves it to the smallest power of ten above MaxMain.
#ifndef KOMPENDIUM_KB_KNOWLEDGE_BASE_H_
#define KOMPENDIUM_KB_KNOWLEDGE_BASE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kb/description_table.h"
#include "kb/name_index.h"
#include "kb/name_table.h"
#include "kb/reaction_table.h"
#include "platform/text_encoding.h"

namespace kompendium {

// The auxiliary offset of every base with MaxMain below 10000.
inline constexpr int32_t kAuxBase = 10000;

// The auxiliary offset for a main table of `max_main` entries: kAuxBase while
// max_main is below it, otherwise the smallest power of ten above max_main,
// so that every auxiliary code lies above every main code.
int32_t AuxBaseFor(int64_t max_main);

struct KnowledgeBase {
  // The folder that holds CONFIG.SYN; the data file names are taken
  // relative to it.
  std::filesystem::path Folder = ".";

  // Limits from the configuration. MaxSlots is twice the configured number
  // of methods per cell.
  int32_t MaxMain = 0;
  int32_t MaxAux = 0;
  int32_t MaxDescriptions = 0;
  int32_t MaxSlots = 0;
  // The code of auxiliary substance 0; set from MaxMain when the tables are
  // created.
  int32_t AuxBase = kAuxBase;
  std::string ReactionBaseFile;
  std::string SubstanceListFile;
  std::string ListingSwitch;
  // The reaction base file as found on disk (its name may differ in case
  // from ReactionBaseFile); new methods are appended to it.
  std::filesystem::path ReactionBasePath;
  // How far the reaction base file has been read: the end of its last whole
  // record (negative before loading). Appends read what other programs
  // wrote after it.
  int64_t ReactionBaseReadUpTo = -1;

  // The encoding of the data files named on the command line (--encoding);
  // empty when each file's bytes decide (text_encoding.h).
  std::optional<TextEncoding> FileEncoding;
  // The encodings the files were read in. New methods are appended in the
  // reaction base's; the names are upper-cased as the substance list's can
  // hold.
  TextEncoding ConfigurationEncoding = TextEncoding::kCp437;
  TextEncoding SubstanceListEncoding = TextEncoding::kCp437;
  TextEncoding ReactionBaseEncoding = TextEncoding::kCp437;

  // Tables, indexed from 1 (entry 0 stays empty).
  NameTable MainNames;            // 0..MaxMain
  NameTable AuxNames;             // 0..MaxAux
  DescriptionTable Descriptions;  // 0..MaxDescriptions
  SparseReactionTable ReactionTable;
  std::vector<int32_t> SubstrateCounts;  // 0..MaxMain
  std::vector<int32_t> ProductCounts;    // 0..MaxMain
  // Marks of the list chooser: one for every entry of the longer list.
  std::vector<int32_t> SelectionMarks;  // 0..max(MaxMain, MaxAux)

  NameIndex MainIndex;  // over MainNames 1..MainCount
  NameIndex AuxIndex;   // over AuxNames 1..AuxCount

  int32_t MainCount = 0;
  int32_t AuxCount = 0;
  int32_t DescriptionCount = 0;
  int32_t BaseMethodCount = 0;
  int32_t ExchangeCount = 0;
  int32_t TotalMethodCount = 0;
  // -1: store the text as a new description; > 0: reuse that number;
  // 0: invalid.
  int32_t DescriptionToUse = -1;
  // True: a method already present is skipped silently; false: it is
  // reported. Written by start-up (false while loading, true for the reverse
  // augmentation) and by new-method entry (false); read by whoever reports
  // an insertion.
  bool QuietDuplicates = false;

  // Creates every table with all entries 0 or empty, from the limits:
  // the string tables first, then the reaction table and its counters
  // (start-up reports the free memory between the two).
  void CreateTables();
  // Descriptions, MainNames, AuxNames and SelectionMarks; empties the name
  // indexes and sets AuxBase from MaxMain.
  void CreateStringTables();
  // ReactionTable, SubstrateCounts and ProductCounts.
  void CreateReactionTables();

  // The name of a code: AuxNames(code - AuxBase) for an auxiliary code,
  // else MainNames(code); the empty text for 0, AuxBase and codes outside
  // the tables.
  std::string NameOfCode(int64_t code) const;
  bool IsAux(int64_t code) const { return code >= AuxBase; }
  // The code of auxiliary substance k.
  int32_t AuxCode(int32_t k) const { return AuxBase + k; }

  // Whether `number` names an entry of Descriptions (0 names the empty
  // entry of an empty pair).
  bool HasDescription(int number) const {
    return number >= 0 && static_cast<size_t>(number) < Descriptions.size();
  }
  // The text of description `number`; the empty text outside the table.
  // Valid until the next description is stored.
  std::string_view DescriptionOf(int number) const {
    return HasDescription(number) ? Descriptions[static_cast<size_t>(number)]
                                  : std::string_view();
  }
  // A name upper-cased for the listings (UpperForListing in the substance
  // list's encoding: a to z only in code page 437).
  std::string UpperName(std::string_view name) const {
    return UpperForListing(name, SubstanceListEncoding);
  }
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_KNOWLEDGE_BASE_H_
