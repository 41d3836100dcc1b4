// A knowledge base filled by hand for the tests of the queries: names,
// descriptions and pairs written straight into the tables, the counters
// raised as the insertion raises them.
#ifndef KOMPENDIUM_OPS_QUERY_FIXTURE_H_
#define KOMPENDIUM_OPS_QUERY_FIXTURE_H_

#include <string>

#include "platform/headless_console.h"
#include "ui/session.h"

namespace kompendium {

struct QueryFixture {
  explicit QueryFixture(int32_t max_main = 40, int32_t methods_per_cell = 20) {
    KnowledgeBase& kb = s.kb;
    kb.MaxMain = max_main;
    kb.MaxAux = 40;
    kb.MaxDescriptions = 500;
    kb.MaxSlots = static_cast<int32_t>(2 * methods_per_cell);
    kb.CreateTables();
  }

  // Adds a main substance; returns its code.
  SubstanceCode Main(const std::string& name) {
    KnowledgeBase& kb = s.kb;
    kb.MainNames[++kb.MainCount] = name;
    kb.MainIndex.Add(name, kb.MainCount);
    return kb.MainCount;
  }
  // Adds an auxiliary substance; returns its code.
  SubstanceCode Aux(const std::string& name) {
    KnowledgeBase& kb = s.kb;
    kb.AuxNames[++kb.AuxCount] = name;
    kb.AuxIndex.Add(name, kb.AuxCount);
    return kb.AuxCode(kb.AuxCount);
  }
  // Fills the main list up to `count` names "filler N".
  void FillMainTo(int count) {
    while (s.kb.MainCount < count)
      Main("filler " + std::to_string(s.kb.MainCount + 1));
  }
  void FillAuxTo(int count) {
    while (s.kb.AuxCount < count)
      Aux("aux " + std::to_string(s.kb.AuxCount + 1));
  }

  // Stores one pair in the first empty pair of cell (s1, p) with a new
  // description; returns its number.
  int32_t Pair(SubstanceCode s1, SubstanceCode p, SubstanceCode s2,
               const std::string& description) {
    KnowledgeBase& kb = s.kb;
    kb.Descriptions[++kb.DescriptionCount] = description;
    return PairWith(s1, p, s2, kb.DescriptionCount);
  }
  int32_t PairWith(SubstanceCode s1, SubstanceCode p, SubstanceCode s2,
                   int32_t description_number) {
    KnowledgeBase& kb = s.kb;
    int32_t pair = 1;
    while (kb.ReactionTable.Pair(s1, p, pair).second_substrate != 0) ++pair;
    kb.ReactionTable.SetPair(s1, p, pair, {s2, description_number});
    ++kb.SubstrateCounts[s1];
    ++kb.ProductCounts[p];
    return pair;
  }
  // A method as loading leaves it: stored once more with its substrates
  // exchanged when the second substrate is a main substance.
  void Method(SubstanceCode s1, SubstanceCode p, SubstanceCode s2,
              const std::string& description) {
    Pair(s1, p, s2, description);
    if (!s.kb.IsAux(s2)) PairWith(s2, p, s1, s.kb.DescriptionCount);
  }
  // Blocks a pair as the route search does: emptied in place.
  void Block(SubstanceCode s1, SubstanceCode p, int32_t pair) {
    s.kb.ReactionTable.Block(s1, p, pair);
  }

  // The whole screen, with the shade characters of the listings and the
  // map shown as their UTF-8 forms so that literals stay readable.
  std::string Dump() {
    std::string out;
    for (char c : io.screen().Dump()) {
      switch (static_cast<unsigned char>(c)) {
        case 0xB0:
          out += "\u2591";
          break;
        case 0xB1:
          out += "\u2592";
          break;
        case 0xB2:
          out += "\u2593";
          break;
        case 0xDB:
          out += "\u2588";
          break;
        default:
          out += c;
      }
    }
    return out;
  }

  HeadlessConsole io;
  Session s{io};
};

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_QUERY_FIXTURE_H_
