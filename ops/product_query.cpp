#include "ops/product_query.h"

#include "ops/list_pager.h"
#include "ops/method_text.h"
#include "ui/prompts.h"

namespace kompendium {

void ListMethodsForProduct(Session& s, const SubstanceCode& p) {
  TextScreen& screen = s.io.screen();
  const SparseReactionTable& table = s.kb.ReactionTable;
  s.ListLineCounter = 2;
  for (const SparseReactionTable::Entry& e : table.FirstSubstratesOf(p)) {
    const int s1 = e.index;
    if (s1 < 1) continue;
    for (const NumberedPair& n : table.Pairs(e.cell, PairWalk::kFilled)) {
      screen.Print(ListedName(s.kb, s1) + "+" +
                   ListedName(s.kb, n.pair.second_substrate));
      screen.Locate(screen.CursorRow(), 25);
      PrintMarkedDescription(s, n.pair.description);
      AdvanceListLine(s);
    }
  }
}

void ShowProductMethods(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.PrintLine("produkt   >" + s.kb.UpperName(s.ProductName) +
                   "<   mozna zsyntezowac metodami:");
  ListMethodsForProduct(s, s.ProductCode);
}

void ProductQuery(Session& s) {
  s.io.screen().Clear();
  SetStandardChooserLayout(s);
  AskProduct(s);
  ShowProductMethods(s);
}

}  // namespace kompendium
