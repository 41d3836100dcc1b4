// The substance list file: the main names up to "koniecsurowcowglownych",
// then the auxiliary names up to "koniecpomocniczych". Their order gives the
// codes: the n-th main name is code n, the k-th auxiliary name AuxBase + k.
#ifndef KOMPENDIUM_KB_SUBSTANCE_LISTS_H_
#define KOMPENDIUM_KB_SUBSTANCE_LISTS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"
#include "kb/part_array.h"

namespace kompendium {

inline constexpr const char kMainListEnd[] = "koniecsurowcowglownych";
inline constexpr const char kAuxListEnd[] = "koniecpomocniczych";

// Reads SubstanceListFile (relative to kb.Folder, any case) into MainNames
// and AuxNames, sets MainCount and AuxCount, fills the name indexes, and
// reports each list's count when its end mark is read. A missing file, a
// list longer than its table and a missing end mark throw a KbError. The
// string tables must exist. The file is read in parts at once
// (record_parts.h), in `parts` parts when that is not 0; the result is that
// of one part in every case.
void LoadSubstanceLists(KnowledgeBase& kb, LoadReporter& reporter,
                        size_t parts = 0);

// Stores name k of `read` as entry k + 1 of `names` where the table has
// room, without a copy (each name a view of a text or of strings the table
// keeps), and returns every name's hash (NameIndex::Hash); in parts
// at once, as a list of a million names is long.
PartArray<uint64_t> KeepAndHashNames(std::span<const std::string_view> read,
                                     NameTable& names);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_SUBSTANCE_LISTS_H_
