/*
 * Turns a torn record into Polish screen lines: the first always says where it is, and its fate
 * picks the rest.
 */
#include "kb/load_reporter.h"

#include "platform/system_error_text.h"

namespace kompendium {

std::vector<std::string> TornRecordLines(const TornRecord& torn) {
  std::vector<std::string> lines = {"Urwany ostatni rekord w pliku *" +
                                    torn.file + "*, wiersz " +
                                    std::to_string(torn.line) + "."};
  switch (torn.fate) {
    case TornRecord::Fate::kMoved:
      lines.push_back("Przeniesiono go do pliku *" + torn.side_file +
                      "*; reszta bazy wczytana.");
      break;
    case TornRecord::Fate::kChangedMeanwhile:
      lines.push_back(
          "Inny program zmienil juz koniec pliku; reszta bazy wczytana.");
      break;
    // Only this fate reads `error`: the failed step and the system's text.
    case TornRecord::Fate::kNotMoved:
      lines.push_back("Nie mozna go przeniesc do pliku *" + torn.side_file +
                      "* (" + torn.error.step + ": " +
                      SystemErrorText(torn.error.error) +
                      "); reszta bazy wczytana.");
      break;
    // This fate adds two lines, making three in all; the others make two.
    case TornRecord::Fate::kOnlyRecord:
      lines.push_back("Zostaje w pliku, ktory bez niego bylby pusty;");
      lines.push_back("zapis nowej metody przeniesie go do pliku *" +
                      torn.side_file + "*.");
      break;
  }
  return lines;
}

}  // namespace kompendium
