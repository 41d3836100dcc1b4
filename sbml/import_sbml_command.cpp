/*
 * Runs the import command from its words to an exit status. The options are parsed first, then the
 * currency list is chosen, the target folder checked, the model read, mapped onto a base and
 * written, and the report printed last. Each step that can fail returns through Fail, which puts
 * one message on `err`, so later steps can rely on the earlier ones having succeeded. `out` gets
 * text only for help or after the base has been written.
 */
#include "sbml/import_sbml_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/terminal_safe_text.h"
#include "sbml/base_files.h"
#include "sbml/currency_list.h"
#include "sbml/import_base.h"
#include "sbml/import_report.h"
#include "sbml/read_sbml.h"

namespace kompendium::sbml {
namespace {

constexpr int kUsageOrDataError = 2;

// Gives back the exit status, so a caller can print the message and leave in one return statement.
int Fail(std::ostream& err, const std::string& message) {
  err << "kompendium: " << message << "\n";
  return kUsageOrDataError;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  CLI::App app("Tworzy baze z modelu sieci reakcji.", "kompendium import");
  app.require_subcommand(1);
  CLI::App* sbml = app.add_subcommand(
      "sbml",
      "Tworzy baze (CONFIG.SYN, surowce.txt, reakcje.txt, notatki.tsv) z "
      "modelu SBML poziomu 2 lub 3 (z pakietami fbc i groups).");
  std::string model_file, folder, currency_file;
  bool keep_compartments = false, force = false, json = false;
  bool ignore_errors = false;
  int description_length = kDefaultDescriptionLength;
  sbml->add_option("MODEL", model_file, "plik SBML (.xml lub .xml.gz)")
      ->required();
  sbml->add_option("--to", folder, "folder nowej bazy")->required();
  sbml->add_flag("--keep-compartments", keep_compartments,
                 "osobne substancje w kazdym przedziale (\"nazwa [c]\"), "
                 "reakcje transportu zostaja");
  sbml->add_option("--currency", currency_file,
                   "lista substancji pomocniczych w miejsce wbudowanej "
                   "(wzor: sbml/currency.txt, po instalacji "
                   "share/kompendium/currency.txt)");
  sbml->add_option("--description-length", description_length,
                   "najwieksza dlugosc opisu jednej reakcji")
      ->check(CLI::Range(20, 2000));
  sbml->add_flag("--force", force, "zastepuje baze, ktora jest juz w folderze");
  sbml->add_flag("--json", json, "raport jako JSON");
  sbml->add_flag("--ignore-sbml-errors", ignore_errors,
                 "czyta model mimo bledow, ktore biblioteka SBML zglosila, "
                 "czytajac go jednak w calosci (bledy ida do raportu)");
  // The vector form of parse takes its words from the back, so they must be handed over reversed:
  // "sbml", "m.xml", "--to", "d" goes in as "d", "--to", "m.xml", "sbml".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      out << app.help();
      return 0;
    }
    return Fail(err, e.what());
  }
  if (sbml->count("--help")) {
    out << sbml->help();
    return 0;
  }

  CurrencyList currency = CurrencyList::Default();
  // A list given by the user replaces the built-in one entirely; the two are not merged.
  if (!currency_file.empty()) {
    std::ifstream in(currency_file, std::ios::binary);
    if (!in) return Fail(err, "Nie ma pliku *" + currency_file + "*.");
    std::ostringstream text;
    text << in.rdbuf();
    currency = CurrencyList::Parse(text.str());
  }
  // A base already in the folder is refused before the model is read.
  if (!force) {
    if (auto message = ExistingBaseMessage(folder)) return Fail(err, *message);
  }
  ReadResult read = ReadSbmlFile(model_file);
  if (auto* e = std::get_if<ReadError>(&read)) return Fail(err, e->message);
  // `model` refers into `read`, which therefore has to live until the import is done. The same
  // holds for `base` and `imported` below.
  const Model& model = std::get<Model>(read);
  // Only the first error is shown, with a count of the rest: three errors give the first one and
  // "(i 2 dalszych)". With the flag set they stay in the model and the import goes on.
  if (!model.errors.empty() && !ignore_errors) {
    return Fail(err,
                model.errors.front() +
                    (model.errors.size() > 1
                         ? " (i " + std::to_string(model.errors.size() - 1) +
                               " dalszych); --ignore-sbml-errors czyta "
                               "model mimo nich."
                         : " --ignore-sbml-errors czyta model mimo "
                           "niego."));
  }
  ImportOptions options;
  options.keep_compartments = keep_compartments;
  options.description_length = description_length;
  auto imported = ImportModel(model, currency, options);
  if (auto* e = std::get_if<ImportError>(&imported)) {
    return Fail(err, e->message);
  }
  const ImportedBase& base = std::get<ImportedBase>(imported);
  // `force` is passed on here as well, because the check above was made before the model was read.
  if (auto error = WriteBaseFiles(folder, base, force)) {
    return Fail(err, *error);
  }
  if (json) {
    out << TerminalSafeJson(ReportJson(base.report).dump(2)) << "\n";
  } else {
    out << ReportText(base.report) << "Baze zapisano w folderze *" << folder
        << "*.\n";
  }
  return 0;
}

}  // namespace kompendium::sbml
