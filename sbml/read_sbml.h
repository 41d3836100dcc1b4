// Reading an SBML file (levels 2 and 3, with the fbc and groups packages)
// into a Model. The SBML library does all the XML work; this file only
// copies out what the import needs.
#ifndef KOMPENDIUM_SBML_READ_SBML_H_
#define KOMPENDIUM_SBML_READ_SBML_H_

#include <filesystem>
#include <string>
#include <variant>

#include "sbml/sbml_model.h"

namespace kompendium::sbml {

// Why a file gave no model: the text says what is wrong, in the program's
// words, quoting the SBML library's own message where it gave one.
struct ReadError {
  std::string message;
};

using ReadResult = std::variant<Model, ReadError>;

// Reads `path` (plain or gzip-compressed).
ReadResult ReadSbmlFile(const std::filesystem::path& path);
// Reads a whole document held in `text`; for tests.
ReadResult ReadSbmlString(const std::string& text);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_READ_SBML_H_
