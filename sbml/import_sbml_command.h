// The command "kompendium import sbml MODEL.xml[.gz] --to DIR": reads the
// model, maps it onto a base, writes the base and prints the report (text,
// or JSON with --json). Exit status 0 when the base was written, 2 for a
// usage error or input that gives no base (then nothing is written and the
// message goes to `err`).
#ifndef KOMPENDIUM_SBML_IMPORT_SBML_COMMAND_H_
#define KOMPENDIUM_SBML_IMPORT_SBML_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace kompendium::sbml {

// `args` are the words after "import" ("sbml", the model, the options).
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_IMPORT_SBML_COMMAND_H_
