// The product query (keys P and Enter): every method that makes a chosen
// product, one line per method.
#ifndef KOMPENDIUM_OPS_PRODUCT_QUERY_H_
#define KOMPENDIUM_OPS_PRODUCT_QUERY_H_

#include "ui/session.h"

namespace kompendium {

// Lists the methods of product p from the cursor (row 2, under the caller's
// heading), grouped by first substrate in index order and within one first
// substrate in pair order. Every pair of a cell is examined; an empty
// (blocked) pair is skipped and does not end the scan. One line per method:
// "S1+S2" (main names upper-cased), then at column 25 the column mark and
// the first 53 characters of the description. Paged by AdvanceListLine,
// starting with ListLineCounter = 2.
void ListMethodsForProduct(Session& s, const SubstanceCode& p);

// What follows the prompt: clears the screen, prints the heading with
// ProductName and lists the methods of ProductCode.
void ShowProductMethods(Session& s);

// The menu operation: asks for the product (AskProduct abandons the
// operation when nothing is chosen) and shows its methods. Leaves MenuKey
// as it was and has no wait of its own.
void ProductQuery(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_PRODUCT_QUERY_H_
