// The bundled knowledge base in data/: start-up loads it without a single
// report, with the expected counts and the greeting of a base of more than
// 1000 methods, and the shortest-route search finds the ten example routes
// exactly as the README lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/startup.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "route/shortest_route.h"
#include "ui/prompts.h"
#include "ui/session.h"

namespace kompendium {
namespace {

using app_testing::FixedMemory;

struct Step {
  std::string s1, s2, p;
  bool operator==(const Step&) const = default;
};

struct ExampleRoute {
  std::string start, target;
  int reactions = 0;
  std::vector<Step> steps;  // in the order of synthesis
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << step.s1 << " + " << step.s2 << " -> " << step.p;
}

// The numbered routes of the README's "Ten example routes" section: a line
// "N. start -> target, L reactions:" and one indented line per step.
std::vector<ExampleRoute> ReadmeRoutes() {
  std::ifstream in(testing_support::SourcePath("README.md"));
  const std::regex header(R"(^(\d+)\. (.+) -> (.+), (\d+) reactions:$)");
  const std::regex step(R"(^ +(.+) \+ (.+) -> (.+)$)");
  std::vector<ExampleRoute> routes;
  bool inside = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Ten example routes";
    std::smatch m;
    if (!inside) continue;
    if (std::regex_match(line, m, header)) {
      routes.push_back({m[2], m[3], std::stoi(m[4]), {}});
    } else if (!routes.empty() && std::regex_match(line, m, step)) {
      routes.back().steps.push_back({m[1], m[2], m[3]});
    }
  }
  return routes;
}

class BundledDataTest : public testing::Test {
 protected:
  void SetUp() override {
    s_.kb.Folder = testing_support::SourcePath("data");
    io_.Type("k");  // the key at the start screen
    RunStartup(s_, FixedMemory);
  }

  HeadlessConsole io_;
  Session s_{io_};
};

TEST_F(BundledDataTest, LoadsWithoutAReportAndGreets) {
  EXPECT_EQ(s_.kb.MainCount, 676);
  EXPECT_EQ(s_.kb.AuxCount, 78);
  EXPECT_EQ(s_.kb.BaseMethodCount, 979);
  EXPECT_EQ(s_.kb.TotalMethodCount, 1273);
  // Nothing between the lines of the loading steps: no missing name, no
  // duplicate, no abnormal end of the base.
  EXPECT_EQ(
      testing_support::Shown(io_.screen().Dump()),
      "Array Space przed deklaracja tablicy reakcji: 4000000\n"
      "Array Space dla strings (opisow, etc.)      : 4100000\n"
      "Array Space po    deklaracji tablicy reakcji: 4000000\n"
      "Array Space dla strings (opisow, etc.)      : 4100000\n"
      "Przeczytano 676  substratow / produktow organicznych.\n"
      "Przeczytano 78  surowcow pomocniczych.\n"
      "Trwa czytanie, ladowanie i kontrola bazy wiedzy...\n"
      "Wprowadzanie danych zrodlowych zakonczone.\n"
      "Wprowadzono  979  reakcji bazowych.\n"
      "Przeszukiwanie w druga strone.\n"
      "Dodano  294  metod poprzez zamiane substratow miejscami.\n"
      "Sumaryczna ilosc metod w bazie:  1273    WERSJA KOMPENDIUM 1.4. WITA !\n"
      "Modernizacja danych zakonczona.\n"
      "Array Space po wczytaniu wszystkich danych  : 4000000\n"
      "Array Space dla danych typu strings         : 4100000");
  // Each cell keeps room for the user's own methods.
  int fullest = 0;
  s_.kb.ReactionTable.ForEachCell([&](int, int, int32_t cell) {
    int methods = 0;
    for ([[maybe_unused]] const NumberedPair& n :
         s_.kb.ReactionTable.Pairs(cell, PairWalk::kFilled)) {
      ++methods;
    }
    fullest = std::max(fullest, methods);
  });
  EXPECT_LE(fullest, s_.kb.MaxSlots / 4);
}

TEST_F(BundledDataTest, FindsTheReadmeRoutes) {
  const std::vector<ExampleRoute> routes = ReadmeRoutes();
  ASSERT_EQ(routes.size(), 10u);
  for (const ExampleRoute& route : routes) {
    SCOPED_TRACE(route.start + " -> " + route.target);
    EXPECT_GE(route.reactions, 3);
    EXPECT_LE(route.reactions, kShortestRouteLevels);
    EXPECT_EQ(static_cast<int>(route.steps.size()), route.reactions);
    s_.Substrate1Code = s_.kb.MainIndex.Find(route.start);
    s_.Substrate1Name = route.start;
    s_.ProductCode = s_.kb.MainIndex.Find(route.target);
    s_.ProductName = route.target;
    ASSERT_GT(s_.Substrate1Code, 0);
    ASSERT_GT(s_.ProductCode, 0);
    s_.ListLineCounter = 2;  // a fresh page: the pager does not pause
    io_.screen().Clear();
    ShowShortestRoute(s_);
    ASSERT_TRUE(s_.RouteFound);
    ASSERT_EQ(s_.LevelLimit, route.reactions);
    ASSERT_EQ(static_cast<int>(s_.ShownRoute.size()), route.reactions);
    // Step 0 of the route shown is the reaction that gives the product; the
    // README lists the steps in the order of synthesis.
    std::vector<Step> found;
    for (auto step = s_.ShownRoute.rbegin(); step != s_.ShownRoute.rend();
         ++step) {
      const int s2 =
          s_.kb.ReactionTable.Pair(step->first, step->product, step->pair)
              .second_substrate;
      found.push_back({s_.kb.NameOfCode(step->first), s_.kb.NameOfCode(s2),
                       s_.kb.NameOfCode(step->product)});
    }
    EXPECT_EQ(found, route.steps);
  }
}

TEST_F(BundledDataTest, FindInTheChooserReachesANameWithoutScrolling) {
  struct Case {
    std::vector<std::string> keys;  // after Tab; then Insert, ESC, ESC
    std::string product;
    int bar_row;
  };
  const std::vector<Case> cases = {
      {{"s", "a", "l", "i", "c", "y", "l"}, "aldehyd salicylowy", 3},
      {{"s", "a", "l", "i", "c", "y", "l", kKeyEnter},
       "alkohol salicylowy",
       12},
      {{"S", "A", "L", "I", "C", "Y", "L", ExtendedKey(scan::kF3)},
       "alkohol salicylowy",
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    io_.screen().Clear();
    SetStandardChooserLayout(s_);
    io_.Type(kKeyTab);
    for (const std::string& key : c.keys) io_.Type(key);
    for (const std::string& key :
         {ExtendedKey(scan::kInsert), kKeyEsc, kKeyEsc}) {
      io_.Type(key);
    }
    AskProduct(s_);
    EXPECT_EQ(s_.ProductName, c.product);
    EXPECT_EQ(io_.keys_left(), 0u);
    const TextScreen& screen = io_.screen();
    // The found name came to the top row; the next one is in the window.
    EXPECT_EQ(screen.RowText(3).substr(0, 19),
              "\xBA"
              "aldehyd salicylowy");
    EXPECT_EQ(screen.RowText(c.bar_row).substr(1, c.product.size()), c.product);
    EXPECT_EQ(screen.AttrAt(c.bar_row, 2), MakeAttr(14, 7));
    EXPECT_EQ(screen.RowText(24).substr(0, 37),
              "\xC8" + std::string(35, '\xCD') + "\xBC");
  }
}

}  // namespace
}  // namespace kompendium
