#include "cli/base_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "cli/base_loading.h"
#include "kb/array_blocks.h"
#include "kb/base_file_lock.h"
#include "kb/cell_order.h"
#include "kb/configuration.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/insertion_batch.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/list_items.h"
#include "kb/load_reporter.h"
#include "kb/name_pipeline.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"
#include "kb/record_parts.h"
#include "kb/reverse_augmentation.h"
#include "kb/store_into_empty_table.h"
#include "kb/substance_lists.h"
#include "kb/table_memory.h"

namespace kompendium {

namespace {

// The fewest listings worth a part of their own, when the later listings
// of names are looked for.
constexpr size_t kListingsPerPart = size_t{1} << 12;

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
  Checker(const std::filesystem::path& folder,
          std::optional<TextEncoding> encoding, size_t record_parts)
      : record_parts_(record_parts) {
    kb_.Folder = folder;
    kb_.FileEncoding = encoding;
  }

  std::vector<BaseProblem> Run() {
    if (!Configuration() || !TablesFit()) return problems_;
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
  // reads it. A missing one is an error at `config_line` of CONFIG.SYN (the
  // item naming it), an undecodable one at the line of its fault.
  std::optional<DataFileText> Read(const std::string& name, int config_line,
                                   std::filesystem::path* found = nullptr,
                                   CutEnd cut_end = CutEnd::kFault) {
    try {
      if (found) {
        if (std::optional<std::filesystem::path> path =
                FindConfiguredFile(kb_, name)) {
          *found = *path;
        }
      }
      DataFileText data = ReadDataText(kb_, name, cut_end);
      WarnOfTextAfterEndMark(name, data);
      return data;
    } catch (const KbError& error) {
      if (error.line > 0) {
        Add(true, name, error.line, KbErrorText(error));
      } else {
        Add(true, kConfigurationFile, config_line, KbErrorText(error));
      }
      return std::nullopt;
    }
  }

  // The old end-of-file mark (byte 26) ends the text the program reads: a
  // mark with more bytes behind it hides them, whole records too.
  void WarnOfTextAfterEndMark(const std::string& name,
                              const DataFileText& data) {
    const std::string_view all = data.bytes.view();
    if (data.end + 1 >= all.size() || all[data.end] != '\x1A') return;
    const long line = LineOfOffset(all, data.end);
    Add(false, name, static_cast<int>(line),
        "Znak konca pliku (kod 26) w wierszu " + std::to_string(line) +
            "; dalszych " + std::to_string(all.size() - data.end - 1) +
            " bajtow pliku program nie czyta.");
  }

  // As the loader: tables that cannot fit in the memory left are not made.
  bool TablesFit() {
    try {
      CheckTablesFit(kb_, RoomForTables().tables_bytes);
      return true;
    } catch (const KbError& error) {
      Add(true, kConfigurationFile,
          configuration_lines_[static_cast<size_t>(
              LargestTableOf(kb_).position)],
          KbErrorText(error));
      return false;
    }
  }

  bool Configuration() {
    std::optional<DataFileText> data = Read(kConfigurationFile, 0);
    if (!data) return false;
    // The line of every item, and of the first value the reader refuses.
    ItemReader items(data->Text(), data->encoding);
    LineCounter lines(data->Text());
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
      configuration_lines_[static_cast<size_t>(position)] = line;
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
    // Every item of the file, in parts at once, as one pass from the start
    // reads them, and each one's line, counted in each part from its start
    // and offset by the lines of the parts before; then the lists one after
    // another.
    const std::string_view text = data->ItemText();
    const ItemReader reader = ItemReader::OfText(text, data->encoding);
    std::vector<ListPart> guessed;
    const std::vector<ListPart*> parts =
        ReadListItems(text, reader, 0, guessed, /*with_starts=*/true);
    const ListItems items(parts);
    std::vector<std::vector<int>> lines(parts.size());
    std::vector<int> part_lines(parts.size() + 1, 1);
    RunParts(parts.size(), [&](size_t i) {
      const ListPart& part = *parts[i];
      LineCounter counter(text.substr(part.start));
      lines[i].reserve(part.starts.size());
      for (const size_t start : part.starts) {
        lines[i].push_back(counter.ItemLine(start - part.start));
      }
      part_lines[i + 1] = counter.LineAt(part.stop - part.start);
    });
    for (size_t i = 0; i < parts.size(); ++i) {
      part_lines[i + 1] += part_lines[i] - 1;
    }
    // Calls take(item, line, k) for items from..to-1, k counted from 0,
    // each part's share at once.
    auto for_items = [&](size_t from, size_t to, auto take) {
      RunParts(parts.size(), [&](size_t i) {
        const size_t begin = std::max(from, items.first(i));
        const size_t end = std::min(to, items.first(i + 1));
        for (size_t g = begin; g < end; ++g) {
          const size_t k = g - items.first(i);
          take(parts[i]->items[k], part_lines[i] + lines[i][k] - 1, g - from);
        }
      });
    };
    size_t next = 0;
    // The names are kept where they lie in the file's text.
    kb_.MainNames.Adopt(data->bytes);
    kb_.AuxNames.Adopt(data->bytes);
    for (NameTable* table : {&kb_.MainNames, &kb_.AuxNames}) {
      for (const ListPart* part : parts) table->Keep(part->decoded);
    }
    // Where each name was listed first, over both lists (a name index
    // whose "index" is the listing's number in listing_lines below: the
    // first listing wins). A main list within its table needs none: its
    // index holds each name's first listing by that number already, so
    // then this one holds the auxiliary names only, and a name is looked
    // for in the main index first.
    NameIndex first_line;
    bool main_index_first = false;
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
    // Each listing's line, over both lists: first_line holds a name's
    // first listing by its number here.
    UnclearedVector<int> listing_lines;
    for (List& list : lists) {
      // The list's names and their lines first; then their places in the
      // table and their hashes in parts at once; then both indexes in parts
      // at once (the first listing wins), and the later listings of a name
      // found in parts at once and reported in order. Both indexes refer
      // to the table's bytes.
      const size_t mark = items.Find(list.end_mark, next);
      const bool past_end = mark == items.size();
      const size_t n = mark - next;
      const size_t first_listing = listing_lines.size();
      UnclearedVector<std::string_view> listed(n);
      listing_lines.resize(first_listing + n);
      for_items(next, mark, [&](std::string_view item, int line, size_t k) {
        listed[k] = item;
        listing_lines[first_listing + k] = line;
      });
      next = mark + 1;
      const size_t largest = list.names.size() - 1;
      const PartArray<uint64_t> hashes = KeepAndHashNames(listed, list.names);
      const bool main = &list.index == &kb_.MainIndex;
      if (main && n <= largest) {
        main_index_first = true;
      } else {
        first_line.AddAllKept(listed, hashes,
                              static_cast<int32_t>(first_listing + 1));
      }
      list.index.AddAllKept(
          std::span<const std::string_view>(listed).first(std::min(n, largest)),
          std::span<const uint64_t>(hashes.data(), std::min(n, largest)), 1);
      auto first_listing_of = [&](size_t k) {
        if (main_index_first) {
          const int32_t in_main = kb_.MainIndex.Find(listed[k], hashes[k]);
          if (main || in_main != 0) return in_main;
        }
        return first_line.Find(listed[k], hashes[k]);
      };
      const size_t parts = PartCount(n, kListingsPerPart);
      // Each later listing k with the number of its name's first.
      std::vector<std::vector<std::pair<size_t, int32_t>>> part_later(parts);
      RunPartsOver(n, parts, [&](size_t k, size_t part) {
        const auto own = static_cast<int32_t>(first_listing + k + 1);
        const int32_t first = first_listing_of(k);
        if (first != own) part_later[part].push_back({k, first});
      });
      const int* const list_lines = listing_lines.data() + first_listing;
      // In the order of the list, the name beyond the table's room after
      // the later listings before it and its own.
      bool too_long_reported = n <= largest;
      auto report_too_long = [&] {
        Add(true, file, list_lines[largest],
            std::string("Za dluga lista ") + list.what + " w pliku *" + file +
                "*: nazwa nr " + std::to_string(largest + 1) + " *" +
                std::string(listed[largest]) +
                "* poza tablica (indeks poza zakresem 1.." +
                std::to_string(largest) + ").");
        too_long_reported = true;
      };
      for (const auto& later : part_later) {
        for (const auto& [k, first] : later) {
          if (!too_long_reported && k > largest) report_too_long();
          Add(false, file, list_lines[k],
              "Nazwa *" + std::string(listed[k]) +
                  "* jest juz na liscie (linia " +
                  std::to_string(
                      listing_lines[static_cast<size_t>(first - 1)]) +
                  "); kazde wyszukanie znajdzie tamta.");
        }
      }
      if (!too_long_reported) report_too_long();
      list.count = static_cast<int32_t>(std::min(n, largest));
      if (past_end) {
        Add(true, file, LineCounter(data->Text()).LastLine(),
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
  // text or of its part's decoded items.
  struct PendingRecord {
    int line;
    std::string_view s1, p, s2, d;
  };

  // What the reading of the base found besides its records.
  struct Finding {
    enum class Kind { kEmpty, kTorn, kAbnormalEnd, kBadSeparator };
    Kind kind;
    size_t before;  // the records of its part read before it
    int line;
    long record;
    std::array<std::string, 4> items;  // the items its message quotes
  };

  // A stretch of the base read as the loader reads it (record_parts.h):
  // lines and record numbers count from the part's start (1), and the
  // part's findings stand among its records.
  struct CheckPart {
    size_t start = 0;
    size_t limit = 0;
    std::vector<PendingRecord> records;
    std::vector<Finding> findings;
    std::deque<std::string> decoded;
    bool reached_limit = false;
    size_t stop = 0;
    int line_ends = 0;  // line ends in [start, stop)
    long record_count = 0;
  };

  // `first` is the part at the start of the text, whose first record is
  // always read (an empty file ends in its first item).
  static void ReadCheckPart(ItemReader items, std::string_view text, bool first,
                            CheckPart& part) {
    items.Seek(part.start);
    part.stop = part.start;
    LineCounter lines(text.substr(part.start));
    auto kept = [&](std::string_view raw) {
      return items.Kept(raw, part.decoded);
    };
    auto quoted = [&](std::string_view raw) { return std::string(kept(raw)); };
    std::array<std::string_view, 5> raw;
    // Most records end in the same separator: the bytes of the last good
    // one are judged once (the empty item, as it starts, is good).
    std::string_view good_separator;
    long record = 1;
    for (; (first && record == 1) || !items.AtEnd(); ++record) {
      if (record == 2) {
        part.records.reserve(RecordsToReserve(items.position() - part.start,
                                              part.limit - part.start));
      }
      const int line = lines.ItemLine(items.position() - part.start);
      auto find = [&](Finding::Kind kind, std::array<std::string, 4> quote) {
        part.findings.push_back(
            {kind, part.records.size(), line, record, std::move(quote)});
      };
      bool whole = true;
      for (int i = 0; i < 5 && whole; ++i) {
        if (!items.ReadRaw(raw[static_cast<size_t>(i)])) {
          // i == 0: an empty file; else torn by a program that died while
          // appending.
          find(i == 0 ? Finding::Kind::kEmpty : Finding::Kind::kTorn, {});
          whole = false;
        } else if (i == 0 && items.AtEnd()) {
          find(Finding::Kind::kAbnormalEnd, {quoted(raw[0])});
          whole = false;
        }
      }
      if (!whole) {
        part.record_count = record;
        return;
      }
      if (raw[4] != good_separator &&
          !IsRecordSeparator(items.Decoded(raw[4]))) {
        find(Finding::Kind::kBadSeparator,
             {quoted(raw[0]), quoted(raw[1]), quoted(raw[2]), quoted(raw[3])});
      } else {
        good_separator = raw[4];
        part.records.push_back(
            {line, kept(raw[0]), kept(raw[1]), kept(raw[2]), kept(raw[3])});
      }
      part.stop = items.position();
      if (!items.AtEnd() && part.stop >= part.limit) {
        part.reached_limit = true;
        ++record;
        break;
      }
    }
    part.record_count = record - 1;
    part.line_ends = lines.LineAt(part.stop - part.start) - 1;
  }

  std::string FindingText(const std::string& file, const Finding& f, int line,
                          long record) const {
    switch (f.kind) {
      case Finding::Kind::kEmpty:
        return "Czytanie poza koncem pliku *" + file +
               "*: brak pozycji 1 z 5 w rekordzie nr " +
               std::to_string(record) + ".";
      case Finding::Kind::kTorn:
        // The first record: moving it would leave an empty file.
        return "Urwany ostatni rekord w pliku *" + file + "*, wiersz " +
               std::to_string(line) +
               (record == 1 ? "; zostaje w pliku, ktory bez niego bylby pusty."
                            : "; przy starcie zostanie przeniesiony do pliku "
                              "bocznego.");
      case Finding::Kind::kAbnormalEnd:
        return "Nienormalne zakonczenie bazy haslem *" + f.items[0] + "*";
      case Finding::Kind::kBadSeparator:
        break;
    }
    return "Blad podczas ladowania bazy. Bledna struktura danych. Ostatnio "
           "sczytano: Sur1-produkt-Sur2-opis *" +
           f.items[0] + "*" + f.items[1] + "*" + f.items[2] + "*" + f.items[3] +
           "*";
  }

  void ReactionBase() {
    const std::string& file = kb_.ReactionBaseFile;
    std::optional<DataFileText> data =
        Read(file, base_line_, &kb_.ReactionBasePath, CutEnd::kTornRecord);
    if (!data) return;
    // As the loader: the descriptions stay where they lie in the text.
    const std::string_view text =
        kb_.Descriptions.Adopt(data->bytes).substr(data->start);
    const std::string_view item_text = text.substr(0, data->end - data->start);
    const ItemReader items = ItemReader::OfText(item_text, data->encoding);
    record_lines_.assign(kb_.Descriptions.size(), 0);
    kb_.DescriptionToUse = -1;
    // The records in parts at once, then their lines counted from the
    // file's start.
    std::vector<CheckPart*> kept = ReadInRecordParts(
        item_text, 0,
        record_parts_ != 0 ? record_parts_ : RecordParts(item_text.size()),
        parts_, [&](CheckPart& part) {
          ReadCheckPart(items, text, part.start == 0, part);
        });
    std::vector<int> lines_before(kept.size(), 0);
    std::vector<long> records_before(kept.size(), 0);
    for (size_t i = 1; i < kept.size(); ++i) {
      lines_before[i] = lines_before[i - 1] + kept[i - 1]->line_ends;
      records_before[i] = records_before[i - 1] + kept[i - 1]->record_count;
    }
    RunParts(kept.size(), [&](size_t i) {
      for (PendingRecord& r : kept[i]->records) r.line += lines_before[i];
    });
    // The records read so far are inserted before anything else is said,
    // so the findings keep the order of the file.
    std::vector<std::span<const PendingRecord>> pending;
    for (size_t i = 0; i < kept.size(); ++i) {
      const CheckPart& part = *kept[i];
      size_t next = 0;
      for (const Finding& f : part.findings) {
        pending.emplace_back(part.records.data() + next, f.before - next);
        next = f.before;
        InsertAll(file, pending);
        pending.clear();
        const int line = f.line + lines_before[i];
        Add(f.kind == Finding::Kind::kEmpty ||
                f.kind == Finding::Kind::kBadSeparator,
            file, line,
            FindingText(file, f, line, f.record + records_before[i]));
      }
      pending.emplace_back(part.records.data() + next,
                           part.records.size() - next);
    }
    InsertAll(file, pending);
  }

  // Inserts the records of `runs`, one after another, as the loader would:
  // as one batch when none of them is fatal, else one by one.
  void InsertAll(const std::string& file,
                 const std::vector<std::span<const PendingRecord>>& runs) {
    // The names looked up, and the batch's items made, run by run at once.
    const size_t n = runs.size();
    std::vector<std::vector<InsertResult>> found(n);
    std::vector<size_t> first_item(n + 1, 0);
    RunParts(n, [&](size_t run) {
      std::vector<InsertResult>& results = found[run];
      results.resize(runs[run].size());
      NamePipeline names(kb_,
                         [&results](size_t k, const InsertResult& result,
                                    const std::array<std::string_view, 3>&) {
                           results[k] = result;
                         });
      for (const PendingRecord& r : runs[run]) names.Add({r.s1, r.p, r.s2});
      names.Finish();
      first_item[run + 1] = static_cast<size_t>(std::count_if(
          results.begin(), results.end(),
          [](const auto& f) { return f.outcome == InsertOutcome::kStored; }));
    });
    for (size_t run = 0; run < n; ++run) {
      first_item[run + 1] += first_item[run];
    }
    PartArray<BatchItem> items = PartArray<BatchItem>::Unset(first_item[n]);
    RunParts(n, [&](size_t run) {
      size_t at = first_item[run];
      for (size_t k = 0; k < runs[run].size(); ++k) {
        const InsertResult& f = found[run][k];
        if (f.outcome != InsertOutcome::kStored) continue;
        items.Set(at++, {f.s1, f.p, f.s2, -1, runs[run][k].d});
      }
    });
    // Into an empty table, records that all go in are stored in one pass,
    // item k with description number first_number + k.
    const int32_t first_number = kb_.DescriptionCount + 1;
    const bool stored_all = StoreIntoEmptyTable(kb_, items);
    std::optional<InsertionBatch> batch;
    if (!stored_all) batch.emplace(kb_, items);
    const bool at_once = stored_all || batch->first_fatal() == items.size();
    if (at_once && !stored_all) batch->Apply(kb_);
    size_t next_item = 0;
    for (size_t run = 0; run < n; ++run) {
      for (size_t k = 0; k < runs[run].size(); ++k) {
        const PendingRecord& r = runs[run][k];
        InsertResult result = found[run][k];
        if (result.outcome == InsertOutcome::kStored) {
          if (stored_all) {
            result.description = first_number + static_cast<int32_t>(next_item);
          } else {
            result = at_once ? batch->results()[next_item]
                             : InsertMethodCodes(kb_, result.s1, result.p,
                                                 result.s2, r.d);
          }
          ++next_item;
        }
        Report(file, r.line, result, r.s1, r.p, r.s2, r.d);
      }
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
    // In parts at once (a million cells of twenty pairs each), each part's
    // full cells in order, then joined.
    constexpr size_t kCellsPerPart = size_t{1} << 12;
    const size_t parts = PartCount(order.size(), kCellsPerPart);
    std::vector<std::vector<std::pair<int32_t, int>>> part_full(parts);
    RunPartsOver(order.size(), parts, [&](size_t k, size_t part) {
      const auto cell = static_cast<int32_t>(order[k].item);
      int line = 0;
      for (const NumberedPair& n : table.Pairs(cell, PairWalk::kAll)) {
        if (n.pair.second_substrate == 0) return;  // an empty pair: not full
        if (line == 0) line = LineOfDescription(n.pair.description);
      }
      part_full[part].push_back({cell, line});
    });
    for (const auto& found : part_full) {
      full.insert(full.end(), found.begin(), found.end());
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
  std::array<int, 15> configuration_lines_{};  // of items 1..14
  std::vector<int> record_lines_;              // per description number
  // The parts the reaction base was read in (their records and decoded
  // items are viewed until the end), and how many (0: as the loader).
  std::vector<CheckPart> parts_;
  size_t record_parts_ = 0;
  std::set<int32_t> reported_cells_;
};

}  // namespace

std::vector<BaseProblem> CheckBase(const std::filesystem::path& folder,
                                   std::optional<TextEncoding> encoding,
                                   size_t record_parts) {
  const KeptArrayBlocks kept;  // the large arrays of one pass for the next
  return Checker(folder, encoding, record_parts).Run();
}

}  // namespace kompendium
