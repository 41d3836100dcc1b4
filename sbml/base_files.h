// Writing an imported base into a folder: CONFIG.SYN, the substance list
// surowce.txt, the reaction base reakcje.txt (the formats the loader reads,
// CR LF line ends) and notatki.tsv, which keeps what the lists cannot hold:
// each substance's species ids, formula and charge.
#ifndef KOMPENDIUM_SBML_BASE_FILES_H_
#define KOMPENDIUM_SBML_BASE_FILES_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sbml/import_base.h"

namespace kompendium::sbml {

inline constexpr const char* kBaseFileNames[] = {"CONFIG.SYN", "surowce.txt",
                                                 "reakcje.txt", "notatki.tsv"};

std::string ConfigurationText(const BaseLimits& limits);
std::string SubstanceListText(const std::vector<SubstanceNote>& substances);
// The records in code page 437, or in UTF-8 (the separator too) when a
// text goes beyond ASCII.
std::string ReactionBaseText(const std::vector<Method>& methods);
std::string NotesText(const std::vector<SubstanceNote>& substances);

// The files of kBaseFileNames that `folder` holds already (found without
// regard to case, as the program finds its data files).
std::vector<std::string> BaseFilesPresent(const std::filesystem::path& folder);

// The message that refuses to write into `folder` because it holds a base
// (any of kBaseFileNames) already; nothing when it holds none.
std::optional<std::string> ExistingBaseMessage(
    const std::filesystem::path& folder);

// Writes the four files into `folder`, creating it when needed. Refuses,
// writing nothing, when the folder holds any of them and `force` is false.
// Every file is written under a temporary name first and renamed only when
// all are written, so a failure leaves no part of a base behind. The error
// message, or nothing when all went well.
std::optional<std::string> WriteBaseFiles(const std::filesystem::path& folder,
                                          const ImportedBase& base, bool force);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_BASE_FILES_H_
