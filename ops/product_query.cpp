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
    std::span<const int16_t> slots = table.Slots(e.cell);
    for (size_t slot = 1; slot < slots.size(); slot += 2) {
      const int16_t v = slots[slot - 1];
      if (v <= 0) continue;
      const int16_t number = slots[slot];
      screen.Print(ListedName(s.kb, s1) + "+" + ListedName(s.kb, v));
      screen.Locate(screen.CursorRow(), 25);
      PrintMarkedDescription(s, number);
      AdvanceListLine(s);
    }
  }
}

void ShowProductMethods(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.PrintLine("produkt   >" + UpperAscii(s.ProductName) +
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
