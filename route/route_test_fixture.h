// A small knowledge base for the screen tests of the route operations: 22
// main substances whose names begin with different letters (so each is
// chosen by its first letter in the list chooser), three auxiliary ones, and
// the keys that choose S1 and P in the prompts.
#ifndef KOMPENDIUM_ROUTE_ROUTE_TEST_FIXTURE_H_
#define KOMPENDIUM_ROUTE_ROUTE_TEST_FIXTURE_H_

#include <string>

#include "kb/kb_test_support.h"
#include "ops/query_fixture.h"

namespace kompendium {

struct RouteFixture : QueryFixture {
  explicit RouteFixture(int32_t methods_per_cell = 20)
      : QueryFixture(30, methods_per_cell) {
    for (const char* name :
         {"alkohol", "benzen",   "cykloheksan", "dien",    "eter",
          "fenol",   "glicerol", "heksan",      "izopren", "jodoform",
          "keton",   "lakton",   "metanol",     "nitryl",  "oksym",
          "propen",  "quinon",   "rezorcyna",   "styren",  "toluen",
          "uretan",  "wanilina"}) {
      Main(name);
    }
    Aux("Pd/C");
    Aux("h2o");
    Aux("NaOH");
  }

  // The code of the main substance whose name begins with `letter`.
  static SubstanceCode Code(char letter) {
    return letter == 'w' ? 22 : static_cast<SubstanceCode>(letter - 'a' + 1);
  }
  static constexpr SubstanceCode kPdC = kAuxBase + 1;
  static constexpr SubstanceCode kWater = kAuxBase + 2;
  static constexpr SubstanceCode kNaOH = kAuxBase + 3;

  // The dump without the empty rows below the last printed one.
  std::string Shown() { return testing_support::Shown(Dump()); }

  // Keys that answer the first-substrate prompt and then the product prompt
  // with the substances beginning with these letters.
  void TypeChoice(char s1, char p) {
    for (char letter : {s1, p}) {
      io.Type(std::string(1, letter));
      io.Type("\r");
      io.Type("\x1b");
    }
  }
};

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_TEST_FIXTURE_H_
