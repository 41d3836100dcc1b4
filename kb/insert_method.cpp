/*
 * Turns a method's names into codes, walks the pairs of the cell for first substrate and product,
 * and stores the method in the first empty pair unless the same method comes before it. Names go
 * through FindNames first, while callers that already hold codes enter at InsertMethodCodes, which
 * checks them again. An InsertResult carries the outcome through these steps, and the message and
 * classification functions read it afterwards. Pair, description and the two counts change
 * together, so TakeBack has to reverse all of them.
 */
#include "kb/insert_method.h"

#include "platform/text_format.h"

namespace kompendium {

namespace {

// A main code inside every table the insertion touches.
bool IsMainCode(const KnowledgeBase& kb, int code) {
  // The vectors are indexed by the code itself, so a code must be below their size: size 101
  // admits codes up to 100. Zero, which marks a name not found, fails the first test.
  return code >= 1 && code <= kb.MaxMain &&
         code <= kb.ReactionTable.max_main() &&
         static_cast<size_t>(code) < kb.MainNames.size() &&
         static_cast<size_t>(code) < kb.SubstrateCounts.size() &&
         static_cast<size_t>(code) < kb.ProductCounts.size();
}

// An auxiliary code is checked by its distance from AuxBase: with AuxBase 1000 and MaxAux 50,
// distances 1 to 50 pass, so 1050 is accepted and 1051 is not. The subtraction is done in 64 bits
// so that it cannot overflow an int.
bool IsSecondSubstrateCode(const KnowledgeBase& kb, int code) {
  if (!kb.IsAux(code)) return IsMainCode(kb, code);
  int64_t k = static_cast<int64_t>(code) - kb.AuxBase;
  return k >= 1 && k <= kb.MaxAux;
}

// The description number for a new pair, storing the text when it is new;
// nothing changes unless the outcome stays kStored.
int32_t DescriptionNumberFor(KnowledgeBase& kb, std::string_view d,
                             InsertResult& result) {
  // DescriptionToUse has three cases: 0 is an error, a positive value is an existing description
  // shared by the new pair, and a negative one asks for `d` to be stored under the next number.
  if (kb.DescriptionToUse == 0) {
    result.outcome = InsertOutcome::kNoOldDescription;
    return 0;
  }
  if (kb.DescriptionToUse > 0) return kb.DescriptionToUse;
  const int number = kb.DescriptionCount + 1;
  // Both limits are tested before anything is written. With DescriptionCount and MaxDescriptions
  // both 500, number 501 is refused, reported in the result, and the count stays 500.
  if (number > kb.MaxDescriptions ||
      static_cast<size_t>(number) >= kb.Descriptions.size()) {
    result.outcome = InsertOutcome::kTooManyDescriptions;
    result.description = number;
    return 0;
  }
  kb.DescriptionCount = static_cast<int32_t>(number);
  kb.Descriptions.Set(static_cast<size_t>(number), d);
  return kb.DescriptionCount;
}

// Whether description `number` holds the text `d`. The reverse augmentation
// passes the table's own entry as `d`: the same span is the same text
// without reading its bytes.
bool SameDescription(const KnowledgeBase& kb, int32_t number,
                     std::string_view d) {
  const std::string_view stored = kb.DescriptionOf(number);
  return (stored.data() == d.data() && stored.size() == d.size()) ||
         stored == d;
}

}  // namespace

bool IsFatal(InsertOutcome outcome) {
  switch (outcome) {
    case InsertOutcome::kInvalidCodes:
    case InsertOutcome::kCellFull:
    case InsertOutcome::kNoOldDescription:
    case InsertOutcome::kTooManyDescriptions:
      return true;
    default:
      return false;
  }
}

// The fatal outcomes other than kInvalidCodes count as checked, because they arise only after the
// codes have passed.
bool NamesChecked(InsertOutcome outcome) {
  switch (outcome) {
    case InsertOutcome::kNoFirstSubstrate:
    case InsertOutcome::kNoProduct:
    case InsertOutcome::kNoSecondSubstrate:
    case InsertOutcome::kInvalidCodes:
      return false;
    default:
      return true;
  }
}

std::vector<std::string> FailureLines(const KnowledgeBase& kb,
                                      const InsertResult& result) {
  switch (result.outcome) {
    case InsertOutcome::kInvalidCodes:
      return {
          "Ten napis nie powinien sie pojawic, zerowe substraty koncza "
          "wczesniej.",
          "Nie ma takiego SUBSTRATU badz PRODUKTU w przypadku: "};
    case InsertOutcome::kCellFull:
      return {"Skad tyle metod ?",
              NumberForm(SparseReactionTable::SubstrateSlotOf(result.pair))};
    case InsertOutcome::kNoOldDescription:
      return {"BLAD STAREGO OPISU"};
    case InsertOutcome::kTooManyDescriptions:
      return {"Za duzo opisow reakcji: opis nr " +
                  std::to_string(result.description) + " poza tablica opisow,",
              "indeks poza zakresem 1.." + std::to_string(kb.MaxDescriptions) +
                  " (liczba opisow w pliku *CONFIG.SYN*)."};
    default:
      return {};
  }
}

InsertResult FindNames(const KnowledgeBase& kb, std::string_view s1,
                       std::string_view p, std::string_view s2) {
  return FindNames(kb, {s1, NameIndex::Hash(s1)}, {p, NameIndex::Hash(p)},
                   {s2, NameIndex::Hash(s2)});
}

InsertResult FindNames(const KnowledgeBase& kb, const HashedName& s1,
                       const HashedName& p, const HashedName& s2) {
  InsertResult result;
  result.s1 = kb.MainIndex.Find(s1.name, s1.hash);
  if (result.s1 == 0) {
    result.outcome = InsertOutcome::kNoFirstSubstrate;
    return result;
  }
  result.p = kb.MainIndex.Find(p.name, p.hash);
  if (result.p == 0) {
    result.outcome = InsertOutcome::kNoProduct;
    return result;
  }
  // The main list wins for a name present in both lists; the auxiliary index is asked only after a
  // miss there.
  result.s2 = kb.MainIndex.Find(s2.name, s2.hash);
  if (result.s2 == 0) {
    const int aux = kb.AuxIndex.Find(s2.name, s2.hash);
    if (aux == 0) {
      result.outcome = InsertOutcome::kNoSecondSubstrate;
      return result;
    }
    result.s2 = kb.AuxCode(aux);
  }
  return result;
}

InsertResult InsertMethod(KnowledgeBase& kb, const std::string& s1,
                          const std::string& p, const std::string& s2,
                          std::string_view d) {
  const InsertResult found = FindNames(kb, s1, p, s2);
  if (found.outcome != InsertOutcome::kStored) return found;
  return InsertMethodCodes(kb, found.s1, found.p, found.s2, d);
}

InsertResult InsertMethodCodes(KnowledgeBase& kb, SubstanceCode s1,
                               SubstanceCode p, SubstanceCode s2,
                               std::string_view d) {
  InsertResult result;
  result.s1 = s1;
  result.p = p;
  result.s2 = s2;
  if (!ValidMethodCodes(kb, s1, p, s2)) {
    result.outcome = InsertOutcome::kInvalidCodes;
    return result;
  }

  SparseReactionTable& table = kb.ReactionTable;
  // The cell is found once; a cell never written is made only when a pair
  // is stored in it.
  const int32_t cell = table.Find(result.s1, result.p);
  // The first empty pair ends the search, so a duplicate behind a gap would go unnoticed. Pairs
  // must therefore stay filled from the front.
  for (const NumberedPair& n : table.Pairs(cell, PairWalk::kAll)) {
    result.pair = n.number;
    if (n.pair.second_substrate == 0) {
      // The description number is settled before FindOrCreate runs, so a failure here leaves no
      // new cell behind.
      const int32_t number = DescriptionNumberFor(kb, d, result);
      if (result.outcome != InsertOutcome::kStored) return result;
      table.SetPairOf(
          cell >= 0 ? cell : table.FindOrCreate(result.s1, result.p), n.number,
          {result.s2, number});
      result.description = number;
      ++kb.SubstrateCounts[static_cast<size_t>(result.s1)];
      ++kb.ProductCounts[static_cast<size_t>(result.p)];
      return result;
    }
    // The same second substrate with a different text is a separate method and takes its own pair.
    if (n.pair.second_substrate == result.s2 &&
        SameDescription(kb, n.pair.description, d)) {
      result.outcome = InsertOutcome::kAlreadyPresent;
      result.description = n.pair.description;
      return result;
    }
  }
  result.outcome = InsertOutcome::kCellFull;
  result.pair = table.pair_count() + 1;
  return result;
}

bool ValidMethodCodes(const KnowledgeBase& kb, SubstanceCode s1,
                      SubstanceCode p, SubstanceCode s2) {
  return IsMainCode(kb, s1) && IsMainCode(kb, p) &&
         IsSecondSubstrateCode(kb, s2);
}

void TakeBack(KnowledgeBase& kb, const InsertResult& stored) {
  // DescriptionToUse must still have the value it had at the insertion, since its sign decides
  // below whether the description is dropped.
  if (stored.outcome != InsertOutcome::kStored) return;
  kb.ReactionTable.SetPair(stored.s1, stored.p, stored.pair, MethodPair{});
  --kb.SubstrateCounts[static_cast<size_t>(stored.s1)];
  --kb.ProductCounts[static_cast<size_t>(stored.p)];
  // A description of its own is the last one stored; one given by
  // DescriptionToUse belongs to an earlier method and stays.
  if (kb.DescriptionToUse < 0 && stored.description == kb.DescriptionCount) {
    // Clear needs the number before the count drops. If the insertion raised the count from 7 to
    // 8, entry 8 is emptied and the next new description gets number 8 again.
    kb.Descriptions.Clear(static_cast<size_t>(stored.description));
    --kb.DescriptionCount;
  }
}

}  // namespace kompendium
