/*
 * Turns the configuration text into limits and file names by reading its items strictly in
 * sequence. A small reader wraps the item reader and counts items as it goes, so a failure can
 * name the item at fault. Labels are read and dropped without being compared with anything, so
 * only the order of the calls decides which value lands in which field. Each number is checked
 * before it is assigned, and the first failure throws, leaving in the knowledge base the values
 * assigned before it.
 */
#include "kb/configuration.h"

#include <string>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"

namespace kompendium {

namespace {

constexpr int kItemCount = 14;

// The position is written out by hand for range and format messages, so it must agree with the
// count of reads made before it: the first number follows one label and is item 2.
struct NumericItem {
  int position;
  const char* what;
  int largest;
};

// The position and meaning of an item, for the messages.
std::string ItemLabel(int position, const char* what) {
  return "Plik *" + std::string(kConfigurationFile) + "*, pozycja " +
         std::to_string(position) + " (" + what + "):";
}

std::string AllowedRange(int largest) {
  return "dozwolone od 1 do " + std::to_string(largest);
}

class ConfigurationReader {
 public:
  ConfigurationReader(std::string_view bytes, TextEncoding encoding)
      : items_(bytes, encoding) {}

  std::string Text() {
    std::string item;
    // Counted before the read, so that a missing item is reported by its own number: if only three
    // items exist, the message names item 4.
    ++position_;
    if (!items_.ReadText(item)) PastEnd();
    return item;
  }

  int32_t Number(const NumericItem& field) {
    ++position_;
    int32_t value = 0;
    std::string raw;
    // The failing cases need no break because their handlers never return.
    switch (items_.ReadNumber(value, raw)) {
      case ItemReader::NumberStatus::kPastEnd:
        PastEnd();
      case ItemReader::NumberStatus::kNotInteger:
        Fail(field, "*" + raw + "* nie jest liczba calkowita (" +
                        AllowedRange(field.largest) + ").");
      case ItemReader::NumberStatus::kTooLarge:
        Fail(field, "*" + raw + "* nie miesci sie w 32 bitach (" +
                        AllowedRange(field.largest) + ").");
      case ItemReader::NumberStatus::kOk:
        break;
    }
    if (value < 1 || value > field.largest) {
      Fail(field, "*" + raw + "* jest poza zakresem: " +
                      AllowedRange(field.largest) + ".");
    }
    return value;
  }

 private:
  [[noreturn]] void PastEnd() {
    FailPastEndOfFile(kConfigurationFile,
                      "pozycji " + std::to_string(position_) + " z " +
                          std::to_string(kItemCount));
  }
  [[noreturn]] void Fail(const NumericItem& field, const std::string& why) {
    FailWith({ItemLabel(field.position, field.what), why});
  }

  ItemReader items_;
  int position_ = 0;
};

}  // namespace

void ReadConfiguration(KnowledgeBase& kb) {
  const DataFileText data = ReadDataText(kb, kConfigurationFile);
  // Kept for FindConfiguredFile, which encodes a decoded file name back when the name as decoded
  // finds no file.
  kb.ConfigurationEncoding = data.encoding;
  ConfigurationReader in(data.Text(), data.encoding);

  in.Text();
  kb.MaxMain =
      in.Number({2, "liczba surowcow_glownych/produktow", kLargestMaxMain});
  in.Text();
  kb.MaxAux = in.Number({4, "liczba surowcow_pomocniczych", kLargestMaxAux});
  in.Text();
  kb.MaxDescriptions =
      in.Number({6, "liczba opisow reakcji", kLargestMaxDescriptions});
  in.Text();
  const int32_t methods_per_cell =
      in.Number({8, "liczba metod synetezy S1+S2=P1", kLargestMethodsPerCell});
  in.Text();
  kb.ReactionBaseFile = in.Text();
  in.Text();
  kb.SubstanceListFile = in.Text();
  in.Text();
  kb.ListingSwitch = in.Text();

  // Cannot overflow: the largest count allowed, 1073741823, doubles to 2147483646, one below the
  // 32-bit maximum.
  kb.MaxSlots = static_cast<int32_t>(2 * methods_per_cell);
}

}  // namespace kompendium
