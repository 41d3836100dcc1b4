// The report of an import, as text for people and as JSON for scripts.
#ifndef KOMPENDIUM_SBML_IMPORT_REPORT_H_
#define KOMPENDIUM_SBML_IMPORT_REPORT_H_

#include <nlohmann/json.hpp>
#include <string>

#include "sbml/import_base.h"

namespace kompendium::sbml {

// The counts, the limits written, the fullest cell, then every skipped
// element with its reason, one a line.
std::string ReportText(const ImportReport& report);

// The same as one JSON object:
// {"model", "reactions_read", "reactions_kept",
//  "reactions_dropped": {"exchange": n, ..., "no_new_product": n},
//  "methods_before_merge", "methods_written",
//  "substances": {"main": n, "auxiliary": n},
//  "largest_cell": {"s1", "p", "methods"},
//  "limits": {"max_main", "max_aux", "max_descriptions",
//             "methods_per_cell"},
//  "sbml_errors": [text, ...],
//  "skipped": [{"kind", "id", "reason"}, ...]}
nlohmann::json ReportJson(const ImportReport& report);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_IMPORT_REPORT_H_
