// The records of a reaction base read from the file's text (in parts at
// once, with the result of one pass), before any of them is stored: for each
// record the codes of its names (or which name is missing), its description as
// a view of the text, and where it ends. Nothing is copied for a record whose
// items read the same decoded (ASCII, UTF-8 already composed, any item of a
// file read without decoding); the others are decoded into storage of their own
// (ItemReader::Kept).
#ifndef KOMPENDIUM_KB_BASE_RECORDS_H_
#define KOMPENDIUM_KB_BASE_RECORDS_H_

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kb/insert_method.h"
#include "kb/item_reader.h"
#include "kb/knowledge_base.h"
#include "kb/parted_vector.h"
#include "kb/record_parts.h"

namespace kompendium {

// The items of a record: first substrate, product, second substrate,
// description, separator.
inline constexpr int kRecordItems = 5;

struct BaseRecords {
  struct Record {
    // FindNames of the three names: their codes, or the missing one.
    InsertResult found;
    std::string_view description;
    // The offset in the reader's data just behind the record.
    size_t end = 0;
    // For a record with a missing name: its names in missing_names.
    int32_t names = -1;
  };
  // How the reading ended.
  enum class End {
    kEndOfData,     // behind the last record
    kPastEnd,       // no item at all where record `record` should begin
    kAbnormalEnd,   // one item (`last[0]`) and then the end of the data
    kTorn,          // a record cut off; it begins at `torn_start`
    kBadSeparator,  // record `record` has a bad separator; `last` its items
  };

  // In file order, in the parts they were read in.
  PartedVector<Record> records;
  // The names as read (decoded) of the records with a missing name: first
  // substrate, product, second substrate.
  std::vector<std::array<std::string, 3>> missing_names;
  End end = End::kEndOfData;
  long record = 0;
  size_t torn_start = 0;  // an offset in the reader's data
  std::array<std::string, 4> last;
  // Items that decoding changed, one store for each part of the text read;
  // deques, so the views stay valid (moving a deque moves no element).
  std::vector<std::deque<std::string>> decoded;
};

// Reads every record from `items`' position up to the end of its data or
// the first record that ends the reading (BaseRecords::End), looking up the
// names in `kb`'s indexes. The views point into the reader's data and into
// the result, which must both outlive them.
//
// The text is read in `parts` parts at once (record_parts.h): the result
// is that of one part in every case.
BaseRecords ReadBaseRecords(const KnowledgeBase& kb, const ItemReader& items,
                            size_t parts = 1);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_BASE_RECORDS_H_
