/*
 * Turns an imported base into four texts and puts them on disk as a set. The text builders return
 * strings, and WriteBaseFiles joins them to the file names by position in kBaseFileNames. It
 * checks the target first, then writes temporary files and finally renames them. The check for an
 * existing base and the writer resolve the folder in the same way, so both look at the same place.
 */
#include "sbml/base_files.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "kb/append_record.h"
#include "kb/data_files.h"
#include "platform/text_encoding.h"
#include "sbml/import_base.h"

namespace kompendium::sbml {
namespace {

constexpr char kLineEnd[] = "\r\n";

// A comma would split the item, so a name such as 1,2-diol is written in quotes. Other names are
// written as they are.
std::string ListItem(const std::string& name) {
  return name.find(',') == std::string::npos ? name : "\"" + name + "\"";
}

}  // namespace

std::string ConfigurationText(const BaseLimits& limits) {
  std::string text;
  auto pair = [&](const std::string& label, const std::string& value) {
    text += label + "," + value + kLineEnd;
  };
  pair("Maksymalna liczba surowcow glownych/produktow",
       std::to_string(limits.max_main));
  pair("Maksymalna liczba surowcow pomocniczych",
       std::to_string(limits.max_aux));
  pair("Maksymalna liczba opisow reakcji w bazie",
       std::to_string(limits.max_descriptions));
  pair("Maksymalna liczba metod syntezy S1+S2=P1",
       std::to_string(limits.methods_per_cell));
  // The names are taken by index, 2 for the reactions and 1 for the substances, so a new order in
  // kBaseFileNames must be followed here.
  pair("Baza danych reakcji", kBaseFileNames[2]);
  pair("Baza danych z surowcami", kBaseFileNames[1]);
  pair("Listing szczegolowy (T/N)", "T");
  return text;
}

// Two passes over the input put the main substances before the auxiliary ones and keep the input
// order within each group. Both end markers are written even for an empty group, so an empty list
// gives two lines.
std::string SubstanceListText(const std::vector<SubstanceNote>& substances) {
  std::string text;
  for (const SubstanceNote& s : substances) {
    if (!s.auxiliary) text += ListItem(s.name) + kLineEnd;
  }
  text += std::string("koniecsurowcowglownych") + kLineEnd;
  for (const SubstanceNote& s : substances) {
    if (s.auxiliary) text += ListItem(s.name) + kLineEnd;
  }
  text += std::string("koniecpomocniczych") + kLineEnd;
  return text;
}

std::string ReactionBaseText(const std::vector<Method>& methods) {
  // The model's texts are UTF-8: the base is written in UTF-8 when one of
  // them goes beyond ASCII, else in code page 437 as always.
  TextEncoding encoding = TextEncoding::kCp437;
  // All methods are examined before the first record is built, since one encoding must serve the
  // entire text.
  for (const Method& m : methods) {
    for (const std::string* text : {&m.s1, &m.p, &m.s2, &m.description}) {
      if (!IsAsciiText(*text)) encoding = TextEncoding::kUtf8;
    }
  }
  std::string text;
  for (const Method& m : methods) {
    text += ReactionRecordText(m.s1, m.p, m.s2, m.description, encoding);
  }
  return text;
}

// Writes a header and one tab-separated row per substance, ending lines with LF alone. Several
// species ids share one field, joined by blanks. A missing charge leaves its field empty, while a
// charge of 0 is printed as 0.
std::string NotesText(const std::vector<SubstanceNote>& substances) {
  std::string text = "nazwa\trodzaj\tid w modelu\twzor\tladunek\n";
  for (const SubstanceNote& s : substances) {
    std::string ids;
    for (const std::string& id : s.species_ids)
      ids += (ids.empty() ? "" : " ") + id;
    text += s.name + "\t" + (s.auxiliary ? "pomocnicza" : "glowna") + "\t" +
            ids + "\t" + s.formula + "\t" +
            (s.charge ? std::to_string(*s.charge) : "") + "\n";
  }
  return text;
}

// Returns the names as they are spelled on disk, which may differ in case from kBaseFileNames. A
// path that cannot be resolved, or that is not a folder, counts as holding none of the files.
std::vector<std::string> BaseFilesPresent(const std::filesystem::path& folder) {
  std::vector<std::string> present;
  // The folder as the system will find it once made: `nowy/../baza` names
  // `baza` although `nowy` is not there yet.
  std::error_code ec;
  const std::filesystem::path where =
      std::filesystem::weakly_canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(where, ec)) return present;
  for (const char* name : kBaseFileNames) {
    if (auto found = FindDataFile(where, name)) {
      present.push_back(found->filename().string());
    }
  }
  return present;
}

std::optional<std::string> ExistingBaseMessage(
    const std::filesystem::path& folder) {
  const std::vector<std::string> present = BaseFilesPresent(folder);
  if (present.empty()) return std::nullopt;
  std::string names;
  for (const std::string& n : present) {
    names += (names.empty() ? "" : ", ") + n;
  }
  return "Folder *" + folder.string() + "* zawiera juz baze (" + names +
         "); nic nie zapisano. --force zastapi te pliki.";
}

// The checks for a wrong path, an existing base and folders in the files' places all come before
// create_directories, so a refusal by any of them leaves the disk unchanged.
std::optional<std::string> WriteBaseFiles(const std::filesystem::path& folder,
                                          const ImportedBase& base,
                                          bool force) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A path that does not exist passes this test and is created further down.
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    return "*" + folder.string() + "* nie jest folderem.";
  }
  // Written where BaseFilesPresent looks, so that a base there is seen.
  const fs::path target = fs::weakly_canonical(folder, ec);
  if (ec) {
    return "Nie mozna utworzyc folderu *" + folder.string() +
           "*: " + ec.message() + ".";
  }
  // Taken before anything is written, because the list later decides whether a failed rename
  // removes the new files and which old spellings are deleted.
  const std::vector<std::string> present = BaseFilesPresent(folder);
  if (!force) {
    if (auto message = ExistingBaseMessage(folder)) return message;
  }
  // A file's place taken by a folder would stop the files half written.
  for (const char* name : kBaseFileNames) {
    if (fs::is_directory(target / name, ec)) {
      return "Nie mozna zapisac pliku *" + (folder / name).string() +
             "*: w jego miejscu jest folder.";
    }
  }
  fs::create_directories(target, ec);
  if (ec) {
    return "Nie mozna utworzyc folderu *" + folder.string() +
           "*: " + ec.message() + ".";
  }
  // The order must match kBaseFileNames, since the loops below pair text and name by index.
  const std::string texts[] = {
      ConfigurationText(base.report.limits), SubstanceListText(base.substances),
      ReactionBaseText(base.methods), NotesText(base.substances)};
  // The process id keeps the temporary names of two simultaneous runs apart.
  const std::string suffix = ".tmp" + std::to_string(getpid());
  std::vector<fs::path> written;
  auto discard = [&] {
    std::error_code ignored;
    for (const fs::path& p : written) fs::remove(p, ignored);
  };
  for (size_t i = 0; i < std::size(kBaseFileNames); ++i) {
    // The temporary file lies in the target folder itself, so the later rename need not move data
    // between file systems.
    const fs::path temp = target / (std::string(kBaseFileNames[i]) + suffix);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Listed before the result is known, so that discard also removes a file that was only partly
    // written.
    written.push_back(temp);
    out << texts[i];
    // Pushes the buffered text out now, so that a full disk shows in the stream's state before the
    // test below.
    out.flush();
    if (!out) {
      discard();
      return "Nie mozna zapisac pliku *" + temp.string() + "*.";
    }
  }
  for (size_t i = 0; i < std::size(kBaseFileNames); ++i) {
    fs::rename(written[i], target / kBaseFileNames[i], ec);
    if (ec) {
      const std::string cause = ec.message();
      // Files already renamed no longer exist under their temporary names, so this removes just
      // the ones still waiting.
      discard();
      // Where there was no base, the files already in place go too, so
      // that nothing is left of the import.
      if (present.empty()) {
        std::error_code ignored;
        // If the third rename fails, i is 2 and the files at 0 and 1 are removed.
        for (size_t j = 0; j < i; ++j) {
          fs::remove(target / kBaseFileNames[j], ignored);
        }
      }
      return "Nie mozna zapisac pliku *" +
             (folder / kBaseFileNames[i]).string() + "*: " + cause + ".";
    }
  }
  // With --force, a file found under another case is replaced, not kept
  // beside the new one.
  for (const std::string& n : present) {
    bool ours = false;
    // The comparison is exact: CONFIG.SYN matches, config.syn does not.
    for (const char* name : kBaseFileNames) ours |= n == name;
    if (!ours) fs::remove(target / n, ec);
  }
  return std::nullopt;
}

}  // namespace kompendium::sbml
