#include "cli/base_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "cli/base_loading.h"
#include "kb/cell_order.h"
#include "kb/configuration.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/insertion_batch.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/load_reporter.h"
#include "kb/name_pipeline.h"
#include "kb/parallel_parts.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"

namespace kompendium {

namespace {

// The fewest records worth a part of their own.
constexpr size_t kRecordsPerPart = size_t{1} << 14;

// The line of a byte offset, for offsets that never go backwards. A line end
// is CR LF, a lone CR or a lone LF, as the item reader takes them.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  int LineAt(size_t offset) {
    // Eight bytes at a time past those without a line end: a line of a
    // large base is dozens of bytes long.
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    auto zeros = [](uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    const size_t end = std::min(offset, bytes_.size());
    while (pos_ < end) {
      uint64_t word = 0;
      if (pos_ + 8 <= end) {
        std::memcpy(&word, bytes_.data() + pos_, 8);
        if ((zeros(word ^ (kOnes * '\r')) | zeros(word ^ (kOnes * '\n'))) ==
            0) {
          pos_ += 8;
          continue;
        }
      }
      const char c = bytes_[pos_++];
      if (c == '\r') {
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        ++line_;
      } else if (c == '\n') {
        ++line_;
      }
    }
    return line_;
  }
  // The line of the first text at or after `offset`: blanks and line ends in
  // front of an item belong to it only when the item is empty.
  int ItemLine(size_t offset) {
    size_t at = offset;
    while (at < bytes_.size() && (bytes_[at] == ' ' || bytes_[at] == '\t')) {
      ++at;
    }
    return LineAt(at);
  }
  int LastLine() { return LineAt(bytes_.size()); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  int line_ = 1;
};

class Checker {
 public:
  explicit Checker(const std::filesystem::path& folder) { kb_.Folder = folder; }

  std::vector<BaseProblem> Run() {
    if (!Configuration()) return problems_;
    kb_.CreateTables();
    if (!SubstanceLists()) return problems_;
    ReactionBase();
    Augmentation();
    FullCells();
    return problems_;
  }

 private:
  void Add(bool error, const std::string& file, int line,
           const std::string& message) {
    problems_.push_back({error, file, line, message});
  }

  // The text of a data file, checked and with its encoding as the loader
  // reads it; a missing or undecodable one is an error at `config_line` of
  // CONFIG.SYN (the item naming it).
  std::optional<DataFileText> Read(const std::string& name, int config_line,
                                   std::filesystem::path* found = nullptr) {
    try {
      if (found) {
        if (std::optional<std::filesystem::path> path =
                FindConfiguredFile(kb_, name)) {
          *found = *path;
        }
      }
      return ReadDataText(kb_, name);
    } catch (const KbError& error) {
      Add(true, kConfigurationFile, config_line, KbErrorText(error));
      return std::nullopt;
    }
  }

  bool Configuration() {
    std::optional<DataFileText> data = Read(kConfigurationFile, 0);
    if (!data) return false;
    // The line of every item, and of the first value the reader refuses.
    ItemReader items(data->Text(), data->encoding);
    LineCounter lines(data->Text());
    // The names are kept where they lie in the file's text.
    kb_.MainNames.Adopt(data->bytes);
    kb_.AuxNames.Adopt(data->bytes);
    int failing_line = 0;
    static constexpr int kLargest[] = {kLargestMaxMain, kLargestMaxAux,
                                       kLargestMaxDescriptions,
                                       kLargestMethodsPerCell};
    for (int position = 1; position <= 14 && failing_line == 0; ++position) {
      const int line = lines.ItemLine(items.position());
      if (items.AtEnd()) {
        failing_line = lines.LastLine();
        break;
      }
      if (position % 2 == 0 && position <= 8) {
        int32_t value = 0;
        std::string raw;
        if (items.ReadNumber(value, raw) != ItemReader::NumberStatus::kOk ||
            value < 1 || value > kLargest[position / 2 - 1]) {
          failing_line = line;
        }
      } else {
        std::string item;
        items.ReadText(item);
        if (position == 10) base_line_ = line;
        if (position == 12) list_line_ = line;
      }
    }
    try {
      ReadConfiguration(kb_);
    } catch (const KbError& error) {
      Add(true, kConfigurationFile, failing_line, KbErrorText(error));
      return false;
    }
    return true;
  }

  bool SubstanceLists() {
    const std::string& file = kb_.SubstanceListFile;
    std::optional<DataFileText> data = Read(file, list_line_);
    if (!data) return false;
    ItemReader items = ItemReader::OfText(data->ItemText(), data->encoding);
    LineCounter lines(data->Text());
    // The names are kept where they lie in the file's text.
    kb_.MainNames.Adopt(data->bytes);
    kb_.AuxNames.Adopt(data->bytes);
    // Where each name was listed first, over both lists (a name index
    // whose "index" is the line: the first listing wins).
    NameIndex first_line;
    struct List {
      const char* end_mark;
      const char* what;
      NameTable& names;
      NameIndex& index;
      int32_t& count;
    };
    kb_.MainIndex.Clear();
    kb_.AuxIndex.Clear();
    List lists[] = {{kMainListEnd, "surowcow glownych", kb_.MainNames,
                     kb_.MainIndex, kb_.MainCount},
                    {kAuxListEnd, "surowcow pomocniczych", kb_.AuxNames,
                     kb_.AuxIndex, kb_.AuxCount}};
    for (List& list : lists) {
      // The list's names and their lines first; then their places in the
      // table and their hashes in parts at once; then, in order, where each
      // was listed first and its place in the index, with the slots of the
      // names ahead fetched. Both indexes refer to the table's bytes.
      std::vector<std::string_view> listed;
      std::vector<int> listed_lines;
      bool past_end = false;
      for (;;) {
        const int line = lines.ItemLine(items.position());
        std::string_view item;
        if (!items.ReadRaw(item)) {
          past_end = true;
          break;
        }
        item = items.Kept(item, list.names.Decoded());
        if (item == list.end_mark) break;
        listed.push_back(item);
        listed_lines.push_back(line);
      }
      const size_t largest = list.names.size() - 1;
      const size_t n = listed.size();
      const std::vector<uint64_t> hashes = KeepAndHashNames(listed, list.names);
      first_line.Reserve(n, 0);
      list.index.Reserve(std::min(n, largest), 0);
      constexpr size_t kLookAhead = 16;
      for (size_t k = 0; k < n; ++k) {
        if (k + kLookAhead < n) {
          first_line.PrefetchSlot(hashes[k + kLookAhead]);
          list.index.PrefetchSlot(hashes[k + kLookAhead]);
        }
        const std::string_view item = listed[k];
        const int line = listed_lines[k];
        const size_t count = k + 1;
        const int32_t seen = first_line.Find(item, hashes[k]);
        if (seen != 0) {
          Add(false, file, line,
              "Nazwa *" + std::string(item) + "* jest juz na liscie (linia " +
                  std::to_string(seen) + "); kazde wyszukanie znajdzie tamta.");
        } else {
          first_line.AddKept(item, hashes[k], line);
        }
        if (count > largest) {
          if (count == largest + 1) {
            Add(true, file, line,
                std::string("Za dluga lista ") + list.what + " w pliku *" +
                    file + "*: nazwa nr " + std::to_string(count) + " *" +
                    std::string(item) +
                    "* poza tablica (indeks poza zakresem 1.." +
                    std::to_string(largest) + ").");
          }
          continue;
        }
        list.index.AddKept(item, hashes[k], static_cast<int32_t>(count));
      }
      list.count = static_cast<int32_t>(std::min(n, largest));
      if (past_end) {
        Add(true, file, lines.LastLine(),
            "Czytanie poza koncem pliku *" + file +
                "*: brak znacznika konca listy *" + list.end_mark + "*.");
        return false;
      }
    }
    return true;
  }

  // The loader's words for the name of a record that is not listed.
  static std::string MissingName(InsertOutcome outcome, std::string_view s1,
                                 std::string_view p, std::string_view s2) {
    if (outcome == InsertOutcome::kNoFirstSubstrate) {
      return "Nie ma surowca:*" + std::string(s1) + "*.";
    }
    if (outcome == InsertOutcome::kNoProduct) {
      return "Nie ma produktu:*" + std::string(p) + "*.";
    }
    return "Nie ma pomocnika lub surowca:*" + std::string(s2) + "*.";
  }

  // The line of the record whose method in cell (s1, p) has second
  // substrate s2 and description text d.
  int LineOfMethod(std::string_view s1, std::string_view p, std::string_view s2,
                   std::string_view d) const {
    const int c1 = kb_.MainIndex.Find(s1);
    const int cp = kb_.MainIndex.Find(p);
    int c2 = kb_.MainIndex.Find(s2);
    if (c2 == 0) c2 = kb_.AuxCode(kb_.AuxIndex.Find(s2));
    for (const NumberedPair& n :
         kb_.ReactionTable.Pairs(c1, cp, PairWalk::kFilled)) {
      if (n.pair.second_substrate == c2 &&
          kb_.DescriptionOf(n.pair.description) == d) {
        return LineOfDescription(n.pair.description);
      }
    }
    return 0;
  }

  int LineOfDescription(int number) const {
    const auto at = static_cast<size_t>(number);
    return at < record_lines_.size() ? record_lines_[at] : 0;
  }

  // A record read whole, waiting for its insertion; views of the base's
  // text or of `decoded_`.
  struct PendingRecord {
    int line;
    std::string_view s1, p, s2, d;
  };

  void ReactionBase() {
    const std::string& file = kb_.ReactionBaseFile;
    std::optional<DataFileText> data =
        Read(file, base_line_, &kb_.ReactionBasePath);
    if (!data) return;
    // As the loader: the descriptions stay where they lie in the text.
    const std::string_view text =
        kb_.Descriptions.Adopt(data->bytes).substr(data->start);
    ItemReader items = ItemReader::OfText(
        text.substr(0, data->end - data->start), data->encoding);
    LineCounter lines(text);
    record_lines_.assign(kb_.Descriptions.size(), 0);
    kb_.DescriptionToUse = -1;
    std::vector<PendingRecord> pending;
    // The records read so far are inserted before anything else is said,
    // so the findings keep the order of the file.
    auto say = [&](bool error, int line, const std::string& message) {
      InsertAll(file, pending);
      pending.clear();
      Add(error, file, line, message);
    };
    auto kept = [&](std::string_view raw) { return items.Kept(raw, decoded_); };
    std::array<std::string_view, 5> raw;
    // As the loader: a first record is always read (an empty file ends in
    // its first item), and reading stops at the end after a record.
    for (long record = 1; record == 1 || !items.AtEnd(); ++record) {
      if (record == 2) {
        // Room for as many records as are the size of the first one, and a
        // little more, so that the array seldom moves.
        const size_t first = std::max<size_t>(1, items.position());
        pending.reserve(items.size() / first + items.size() / (4 * first) + 16);
      }
      const int line = lines.ItemLine(items.position());
      bool whole = true;
      for (int i = 0; i < 5 && whole; ++i) {
        if (!items.ReadRaw(raw[static_cast<size_t>(i)])) {
          if (i == 0) {  // an empty file
            say(true, line,
                "Czytanie poza koncem pliku *" + file +
                    "*: brak pozycji 1 "
                    "z 5 w rekordzie nr " +
                    std::to_string(record) + ".");
          } else {  // torn by a program that died while appending
            say(false, line,
                "Urwany ostatni rekord w pliku *" + file + "*, wiersz " +
                    std::to_string(line) +
                    "; przy starcie zostanie przeniesiony do pliku bocznego.");
          }
          whole = false;
        } else if (i == 0 && items.AtEnd()) {
          say(false, line,
              "Nienormalne zakonczenie bazy haslem *" +
                  std::string(kept(raw[0])) + "*");
          whole = false;
        }
      }
      if (!whole) return;
      const std::string separator = items.Decoded(raw[4]);
      if (!IsRecordSeparator(separator)) {
        say(true, line,
            "Blad podczas ladowania bazy. Bledna struktura danych. Ostatnio "
            "sczytano: Sur1-produkt-Sur2-opis *" +
                std::string(kept(raw[0])) + "*" + std::string(kept(raw[1])) +
                "*" + std::string(kept(raw[2])) + "*" +
                std::string(kept(raw[3])) + "*");
        continue;
      }
      pending.push_back(
          {line, kept(raw[0]), kept(raw[1]), kept(raw[2]), kept(raw[3])});
    }
    InsertAll(file, pending);
  }

  // Inserts the records as the loader would: as one batch when none of
  // them is fatal, else one by one.
  void InsertAll(const std::string& file,
                 const std::vector<PendingRecord>& pending) {
    // The names looked up in parts at once.
    const size_t n = pending.size();
    std::vector<InsertResult> found(n);
    const size_t parts = PartCount(n, kRecordsPerPart);
    RunParts(parts, [&](size_t part) {
      const size_t first = PartBegin(n, parts, part);
      NamePipeline names(
          kb_, [&found, first](size_t k, const InsertResult& result,
                               const std::array<std::string_view, 3>&) {
            found[first + k] = result;
          });
      for (size_t k = first; k < PartBegin(n, parts, part + 1); ++k) {
        names.Add({pending[k].s1, pending[k].p, pending[k].s2});
      }
      names.Finish();
    });
    std::vector<BatchItem> items;
    items.reserve(pending.size());
    for (size_t k = 0; k < pending.size(); ++k) {
      const InsertResult& f = found[k];
      if (f.outcome == InsertOutcome::kStored) {
        items.push_back({f.s1, f.p, f.s2, -1, pending[k].d});
      }
    }
    const InsertionBatch batch(kb_, items);
    const bool at_once = batch.first_fatal() == items.size();
    if (at_once) batch.Apply(kb_);
    size_t next_item = 0;
    for (size_t k = 0; k < pending.size(); ++k) {
      const PendingRecord& r = pending[k];
      InsertResult result = found[k];
      if (result.outcome == InsertOutcome::kStored) {
        result = at_once ? batch.results()[next_item]
                         : InsertMethodCodes(kb_, result.s1, result.p,
                                             result.s2, r.d);
        ++next_item;
      }
      Report(file, r.line, result, r.s1, r.p, r.s2, r.d);
    }
  }

  void Report(const std::string& file, int line, const InsertResult& result,
              std::string_view s1, std::string_view p, std::string_view s2,
              std::string_view d) {
    switch (result.outcome) {
      case InsertOutcome::kStored:
        if (static_cast<size_t>(result.description) < record_lines_.size()) {
          record_lines_[static_cast<size_t>(result.description)] = line;
        }
        break;
      case InsertOutcome::kNoFirstSubstrate:
      case InsertOutcome::kNoProduct:
      case InsertOutcome::kNoSecondSubstrate:
        Add(false, file, line, MissingName(result.outcome, s1, p, s2));
        break;
      case InsertOutcome::kAlreadyPresent:
        Add(false, file, line,
            "REAKCJA JUZ BYLA !!! (linia " +
                std::to_string(LineOfMethod(s1, p, s2, d)) +
                "); rekord zostanie pominiety.");
        break;
      case InsertOutcome::kCellFull:
        Add(true, file, line,
            "Skad tyle metod ? Komorka *" + std::string(s1) + "* -> *" +
                std::string(p) + "* ma juz " +
                std::to_string(kb_.MaxSlots / 2) + " metod.");
        break;
      default:  // the other fatal outcomes, in the loader's words
        Add(true, file, line, KbErrorText({FailureLines(kb_, result)}));
        break;
    }
  }

  // The cells that hold MaxSlots / 2 methods, with the line of the first
  // record stored in each.
  std::vector<std::pair<int32_t, int>> FullCellLines() const {
    std::vector<std::pair<int32_t, int>> full;
    const SparseReactionTable& table = kb_.ReactionTable;
    // In (S1, P) order, as a walk of the table's rows would meet them,
    // without building the rows.
    const UnclearedVector<CellOrdered> order = CellOrder(
        table.cell_count(), table.max_main(),
        [&](uint32_t c) { return table.CellS1(static_cast<int32_t>(c)); },
        [&](uint32_t c) { return table.CellP(static_cast<int32_t>(c)); });
    for (const CellOrdered& o : order) {
      const auto cell = static_cast<int32_t>(o.item);
      if (table.FirstEmptyPair(o.s1, o.p) != 0) continue;
      int line = 0;
      for (const NumberedPair& n : table.Pairs(cell, PairWalk::kAll)) {
        if (line == 0) line = LineOfDescription(n.pair.description);
      }
      full.push_back({cell, line});
    }
    return full;
  }

  // Sees the insertion of the reverse augmentation that finds its cell
  // full, and the record whose exchange it was.
  class FullCellSeen : public LoadReporter {
   public:
    explicit FullCellSeen(const Checker& checker) : checker_(checker) {}
    void Inserted(const KnowledgeBase& /*kb*/, const InsertResult& result,
                  const MethodText& method) override {
      if (result.outcome != InsertOutcome::kCellFull) return;
      line = checker_.LineOfMethod(method.s2, method.p, method.s1, method.d);
      s1 = method.s1;
      p = method.p;
      cell = checker_.kb_.ReactionTable.Find(result.s1, result.p);
    }
    int line = 0;
    std::string s1, p;
    int32_t cell = -1;

   private:
    const Checker& checker_;
  };

  void Augmentation() {
    if (kb_.ReactionBasePath.empty()) return;
    kb_.BaseMethodCount = kb_.DescriptionCount;
    FullCellSeen seen(*this);
    try {
      ReverseAugmentation(kb_, seen);
    } catch (const KbError& error) {
      Add(true, kb_.ReactionBaseFile, seen.line,
          "Przy zamianie substratow miejscami: " + KbErrorText(error) +
              " Komorka *" + seen.s1 + "* -> *" + seen.p + "* jest pelna.");
      reported_cells_.insert(seen.cell);
    }
  }

  void FullCells() {
    const SparseReactionTable& table = kb_.ReactionTable;
    for (auto [cell, line] : FullCellLines()) {
      if (reported_cells_.count(cell) != 0) continue;
      Add(false, kb_.ReactionBaseFile, line,
          "Komorka *" + kb_.NameOfCode(table.CellS1(cell)) + "* -> *" +
              kb_.NameOfCode(table.CellP(cell)) + "* jest pelna (" +
              std::to_string(kb_.MaxSlots / 2) +
              " metod): kolejna metoda zatrzyma program (Skad tyle metod ?).");
    }
  }

  KnowledgeBase kb_;
  std::vector<BaseProblem> problems_;
  int base_line_ = 0;
  int list_line_ = 0;
  std::vector<int> record_lines_;  // per description number
  // Items of the reaction base that decoding changed (a deque: views of
  // them stay valid).
  std::deque<std::string> decoded_;
  std::set<int32_t> reported_cells_;
};

}  // namespace

std::vector<BaseProblem> CheckBase(const std::filesystem::path& folder) {
  return Checker(folder).Run();
}

}  // namespace kompendium
