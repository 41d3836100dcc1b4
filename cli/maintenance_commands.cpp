/*
 * Checks a base for problems and adds one method to it, with the answer as JSON or as plain lines.
 * Checking turns the list from CheckBase into counts, an exit status and a report. Adding runs in
 * a fixed order: refuse what the file could not hold, append through AppendNewMethod, then read
 * the append status and the insertion results to choose between an error and an answer. Refusals
 * go through FailCommand, and the code after such a call relies on its not returning.
 */
#include "cli/maintenance_commands.h"

#include <algorithm>
#include <optional>

#include "cli/base_check.h"
#include "cli/base_loading.h"
#include "cli/command_error.h"
#include "cli/json_output.h"
#include "cli/substance_names.h"
#include "cli/text_output.h"
#include "kb/append_record.h"
#include "kb/configuration.h"
#include "kb/data_files.h"
#include "kb/kb_error.h"
#include "ops/new_method.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"

namespace kompendium {

// The base is handed to CheckBase by path and encoding, not loaded through LoadBaseForCommand, so
// the problems arrive as one list and are reported together.
CommandOutput CheckCommand(const CommonOptions& common) {
  const std::vector<BaseProblem> problems =
      CheckBase(common.base, common.encoding);
  int errors = 0;
  for (const BaseProblem& problem : problems) errors += problem.error ? 1 : 0;
  CommandOutput result{errors > 0 ? kExitNothingFound : kExitFound, ""};
  if (common.form == OutputForm::kJson) {
    Json j;
    j["command"] = "check";
    j["base"] = DataTextToUtf8(common.base);
    j["error_count"] = errors;
    // What is not an error counts as a warning: three problems with one error give error_count 1
    // and warning_count 2.
    j["warning_count"] = static_cast<int>(problems.size()) - errors;
    j["problems"] = Json::array();
    for (const BaseProblem& problem : problems) {
      Json p;
      p["severity"] = problem.error ? "error" : "warning";
      p["file"] = DataTextToUtf8(problem.file);
      p["line"] = problem.line;
      p["message"] = DataTextToUtf8(problem.message);
      j["problems"].push_back(std::move(p));
    }
    result.out = JsonAnswerText(j);
  } else {
    // Without problems the text stays empty and the exit status alone carries the result.
    for (const BaseProblem& problem : problems) {
      result.out += OneLineText(problem.file) + ":" +
                    std::to_string(problem.line) + ": " +
                    (problem.error ? "blad: " : "uwaga: ") +
                    OneLineText(problem.message) + "\n";
    }
  }
  return result;
}

CommandOutput AddCommand(const CommonOptions& common,
                         const AddOptions& options) {
  // Tested before the base is loaded, since a line break would split the record in two.
  if (options.description.find_first_of("\r\n") != std::string::npos) {
    FailCommand(
        "Opis zawiera znak konca linii; plik bazy zapisuje opis w "
        "jednej linii.");
  }
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  // The second substrate may also come from the auxiliary list; the first substrate and the
  // product must be main names.
  const SubstanceCode s1 =
      ResolveSubstance(kb, options.s1, NameLists::kMain, "surowiec_1");
  const SubstanceCode s2 =
      ResolveSubstance(kb, options.s2, NameLists::kMainAux, "surowiec_2");
  const SubstanceCode p =
      ResolveSubstance(kb, options.p, NameLists::kMain, "produkt");
  // The record takes the names as the base spells them, found through the codes, not as they were
  // typed. They are copies, so they stay valid while the append changes the tables.
  const std::string s1_name = kb.NameOfCode(s1);
  const std::string s2_name = kb.NameOfCode(s2);
  const std::string p_name = kb.NameOfCode(p);
  if (std::optional<std::string> name =
          NameWithQuote(s1_name, p_name, s2_name)) {
    FailCommand("Nazwa zawiera cudzyslow, ktorego plik bazy nie zapisze: *" +
                DataTextToUtf8(*name) + "*.");
  }
  // A name the file's encoding cannot hold would name no substance at the
  // next start.
  for (const std::string* name : {&s1_name, &p_name, &s2_name}) {
    // A name is refused if storing it would alter it in any way, whereas the description below is
    // allowed to change.
    if (StorableText(*name, kb.ReactionBaseEncoding) != *name) {
      FailCommand("Nazwy nie da sie zapisac w kodowaniu pliku bazy (" +
                  std::string(EncodingName(kb.ReactionBaseEncoding)) + "): *" +
                  *name + "*.");
    }
  }
  // As key S: a double quote in the comment is kept as an apostrophe, and
  // letters the file's code page lacks are stored in plain Latin letters
  // (the answer shows the text as stored).
  std::string comment = options.description;
  std::replace(comment.begin(), comment.end(), '"', '\'');
  comment = StorableText(comment, kb.ReactionBaseEncoding);

  // Under the base's lock: the methods other programs appended since the
  // load go into the tables first, then the insertions decide.
  const MethodRecord own{s1_name, p_name, s2_name, comment};
  const NewMethodAppend append = AppendNewMethod(kb, own, kb.IsAux(s2));
  const NewMethodInsertions& inserted = append.inserted;
  const AppendResult& appended = append.appended;
  // A failed append is reported before anything else, so none of the notices or insertion results
  // below are looked at in that case.
  if (appended.status == AppendStatus::kFailed) {
    FailCommand(
        KbErrorText({AppendFailureLines(append.file, appended.failure)}));
  }
  // As key S: what other programs appended meanwhile, and bytes after the
  // last whole record moved aside before the record was written.
  if (common.notice) {
    // Both notices come before the checks that can still refuse the method, because they tell of
    // changes around the file that hold even if this method is not stored.
    if (!appended.others.empty()) {
      common.notice("Inne programy dopisaly w tym czasie metod: " +
                    std::to_string(appended.others.size()));
    }
    if (appended.moved_tail) {
      common.notice(DataTextToUtf8(MovedTailLine(*appended.moved_tail)));
    }
  }
  if (inserted.CellFull()) {
    FailCommand("Skad tyle metod ? Komorka *" + DataTextToUtf8(s1_name) +
                "* -> *" + DataTextToUtf8(p_name) +
                "* (albo jej zamiana) ma juz " +
                std::to_string(kb.MaxSlots / 2) +
                " metod; metoda nie zostala zapisana.");
  }
  // The second insertion is optional; when there was none its pointer is null and the loop passes
  // over it. Either insertion being fatal is enough to end the command.
  for (const InsertResult* result :
       {&inserted.first, inserted.second ? &*inserted.second : nullptr}) {
    if (result && IsFatal(result->outcome)) {
      FailCommand(KbErrorText({FailureLines(kb, *result)}) +
                  " Metoda nie zostala zapisana.");
    }
  }
  // With failure, a full cell and fatal outcomes ruled out above, a status other than kWritten is
  // answered as a method already present, with the exit status for nothing found.
  const bool stored = appended.status == AppendStatus::kWritten;
  CommandOutput result{stored ? kExitFound : kExitNothingFound, ""};
  if (common.form == OutputForm::kJson) {
    Json j;
    j["command"] = "add";
    j["first"] = SubstanceJson(kb, s1);
    j["second"] = SubstanceJson(kb, s2);
    j["product"] = SubstanceJson(kb, p);
    j["description"] = DataTextToUtf8(comment);
    j["outcome"] = stored ? "stored" : "already_present";
    j["appended"] = stored;
    result.out = JsonAnswerText(j);
  } else {
    result.out =
        std::string(stored ? "Dodano metode: " : "REAKCJA JUZ BYLA !!! ") +
        NameText(kb, s1) + "+" + NameText(kb, s2) + "->" + NameText(kb, p) +
        "\n";
  }
  return result;
}

}  // namespace kompendium
