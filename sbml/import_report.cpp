/*
 * Turns a finished ImportReport into output, once as Polish lines for people and once as a JSON
 * object for scripts. Both functions only read the report and share no state, so they can be
 * called in either order. They walk the drop rules by number in the same way, but the text leaves
 * out rules that dropped nothing while the JSON lists every rule.
 */
#include "sbml/import_report.h"

namespace kompendium::sbml {

std::string ReportText(const ImportReport& report) {
  std::string text;
  // Captures `text` by reference, so each call appends one finished line to the result and the
  // order of calls is the order of the report.
  auto line = [&](const std::string& label, const std::string& value) {
    text += label + value + "\n";
  };
  auto n = [](int v) { return std::to_string(v); };
  line("Model: ", report.model_id);
  line("Reakcji przeczytano: ", n(report.reactions_read));
  line("Reakcji przyjeto: ", n(report.reactions_kept));
  // The cast needs the DropRule values to run from 0 to kDropRuleCount - 1 without gaps, since the
  // same number indexes `dropped`.
  for (int i = 0; i < kDropRuleCount; ++i) {
    if (report.dropped[i] == 0) continue;
    line(std::string("Reakcji pominieto (") +
             DropRuleWords(static_cast<DropRule>(i)) + "): ",
         n(report.dropped[i]));
  }
  line("Metod z reakcji: ", n(report.methods_before_merge));
  line("Metod zapisano (rowne S1, P, S2 polaczone): ",
       n(report.methods_written));
  line("Substancji glownych: ", n(report.main_substances));
  line("Substancji pomocniczych: ", n(report.aux_substances));
  line("Najwiecej metod w jednej komorce: ",
       n(report.largest_cell_methods) + " (*" + report.largest_cell_s1 +
           "* -> *" + report.largest_cell_p + "*)");
  line("Granice w CONFIG.SYN: ",
       n(report.limits.max_main) + " glownych, " + n(report.limits.max_aux) +
           " pomocniczych, " + n(report.limits.max_descriptions) + " opisow, " +
           n(report.limits.methods_per_cell) + " metod na komorke");
  for (const std::string& e : report.sbml_errors) {
    line("Pominiety blad SBML: ", e);
  }
  for (const SkippedElement& s : report.skipped) {
    line(std::string("Pominieto ") +
             (s.kind == "reaction" ? "reakcje" : "gatunek") + " *" + s.id +
             "*: ",
         s.reason);
  }
  return text;
}

nlohmann::json ReportJson(const ImportReport& report) {
  nlohmann::json dropped = nlohmann::json::object();
  for (int i = 0; i < kDropRuleCount; ++i) {
    // Zero counts are written too, so a script finds the same keys after every import.
    dropped[DropRuleKey(static_cast<DropRule>(i))] = report.dropped[i];
  }
  nlohmann::json skipped = nlohmann::json::array();
  for (const SkippedElement& s : report.skipped) {
    // The library makes an object, not an array, of a braced list whose items are all pairs
    // starting with a string.
    skipped.push_back({{"kind", s.kind}, {"id", s.id}, {"reason", s.reason}});
  }
  return {
      {"model", report.model_id},
      {"reactions_read", report.reactions_read},
      {"reactions_kept", report.reactions_kept},
      {"reactions_dropped", dropped},
      {"methods_before_merge", report.methods_before_merge},
      {"methods_written", report.methods_written},
      {"substances",
       {{"main", report.main_substances},
        {"auxiliary", report.aux_substances}}},
      {"largest_cell",
       {{"s1", report.largest_cell_s1},
        {"p", report.largest_cell_p},
        {"methods", report.largest_cell_methods}}},
      {"limits",
       {{"max_main", report.limits.max_main},
        {"max_aux", report.limits.max_aux},
        {"max_descriptions", report.limits.max_descriptions},
        {"methods_per_cell", report.limits.methods_per_cell}}},
      {"sbml_errors", report.sbml_errors},
      {"skipped", skipped},
  };
}

}  // namespace kompendium::sbml
