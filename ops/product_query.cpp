/*
 * Asks for a product and lists the methods that make it. The chooser leaves its choice in
 * ProductCode and ProductName, which ShowProductMethods reads.
 */
#include "ops/product_query.h"

#include "ops/list_pager.h"
#include "ops/method_rows.h"
#include "ops/method_text.h"
#include "ui/prompts.h"

namespace kompendium {

void ListMethodsForProduct(Session& s, const SubstanceCode& p) {
  TextScreen& screen = s.io.screen();
  s.ListLineCounter = 2;
  for (const MethodRow& row : MethodsForProduct(s.kb, p)) {
    screen.Print(ListedName(s.kb, row.first) + "+" +
                 ListedName(s.kb, row.second));
    // Names longer than 24 characters are overwritten from here on; behind a short description
    // their tail stays visible, as in "krotkiNOL".
    screen.Locate(screen.CursorRow(), 25);
    PrintMarkedDescription(s, row.description);
    AdvanceListLine(s);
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
