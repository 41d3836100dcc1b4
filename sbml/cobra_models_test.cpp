// The import on the models that Debian's python3-cobra package ships: the
// E. coli core model and the genome-scale E. coli model iJO1366. Each is
// imported into a folder and loaded by the program's own loader; the loader
// must report no data error and count what the report says, and
// textbook routes must be found, every step a method of a reaction of the
// model that really turns the step's substrates into its product.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "route/backward_search.h"
#include "sbml/base_files.h"
#include "sbml/import_base.h"
#include "sbml/read_sbml.h"
#include "sbml/recording_reporter.h"

namespace kompendium::sbml {
namespace {

namespace fs = std::filesystem;

const fs::path kCobraData = "/usr/lib/python3/dist-packages/cobra/data";

// A model imported into a temporary folder and loaded from there.
struct LoadedModel {
  Model model;
  ImportedBase base;
  kompendium::testing_support::TempFolder folder;
  KnowledgeBase kb;
  testing_support::RecordingReporter reporter;
  std::map<std::string, std::string> name_of_species;
  std::map<std::string, const Reaction*> reaction;
};

std::unique_ptr<LoadedModel> ImportAndLoad(const std::string& file) {
  auto loaded = std::make_unique<LoadedModel>();
  ReadResult read = ReadSbmlFile(kCobraData / file);
  if (auto* e = std::get_if<ReadError>(&read)) {
    ADD_FAILURE() << e->message;
    return nullptr;
  }
  loaded->model = std::get<Model>(read);
  EXPECT_TRUE(loaded->model.errors.empty());
  auto imported = ImportModel(loaded->model, CurrencyList::Default(), {});
  if (auto* e = std::get_if<ImportError>(&imported)) {
    ADD_FAILURE() << e->message;
    return nullptr;
  }
  loaded->base = std::get<ImportedBase>(imported);
  const fs::path dir = loaded->folder.path() / "base";
  EXPECT_EQ(WriteBaseFiles(dir, loaded->base, false), std::nullopt);
  loaded->kb.Folder = dir;
  LoadKnowledgeBase(loaded->kb, loaded->reporter);
  for (const SubstanceNote& s : loaded->base.substances) {
    for (const std::string& id : s.species_ids) {
      loaded->name_of_species[id] = s.name;
    }
  }
  for (const Reaction& r : loaded->model.reactions) {
    loaded->reaction[r.id] = &r;
  }
  return loaded;
}

class CobraModelTest : public ::testing::Test {
 protected:
  static LoadedModel& Core() {
    static std::unique_ptr<LoadedModel> core = ImportAndLoad("textbook.xml.gz");
    return *core;
  }
  static LoadedModel& GenomeScale() {
    static std::unique_ptr<LoadedModel> ijo = ImportAndLoad("iJO1366.xml.gz");
    return *ijo;
  }
};

// The loader reports no data error and counts what the report says; the
// loaded table's fullest cell is the report's.
void ExpectCleanLoad(LoadedModel& m) {
  const ImportReport& r = m.base.report;
  EXPECT_EQ(m.reporter.errors, std::vector<std::string>{});
  EXPECT_EQ(m.reporter.main_count, r.main_substances);
  EXPECT_EQ(m.reporter.aux_count, r.aux_substances);
  EXPECT_EQ(m.kb.MainCount, r.main_substances);
  EXPECT_EQ(m.kb.AuxCount, r.aux_substances);
  EXPECT_EQ(m.kb.BaseMethodCount, r.methods_written);
  EXPECT_EQ(m.kb.MaxMain, r.limits.max_main);
  EXPECT_EQ(m.kb.MaxSlots, 2 * r.limits.methods_per_cell);

  int fullest = 0, pairs = 0;
  std::string fullest_s1, fullest_p;
  m.kb.ReactionTable.ForEachCell([&](int s1, int p, int32_t cell) {
    const int methods = m.kb.ReactionTable.FilledPairCount(cell);
    pairs += methods;
    if (methods > fullest) {
      fullest = methods;
      fullest_s1 = m.kb.NameOfCode(s1);
      fullest_p = m.kb.NameOfCode(p);
    }
  });
  EXPECT_EQ(pairs, m.reporter.stored);
  EXPECT_EQ(fullest, r.largest_cell_methods);
  EXPECT_EQ(fullest_s1, r.largest_cell_s1);
  EXPECT_EQ(fullest_p, r.largest_cell_p);
}

TEST_F(CobraModelTest, CoreModelLoadsAsTheReportSays) {
  ExpectCleanLoad(Core());
}

TEST_F(CobraModelTest, GenomeScaleModelLoadsAsTheReportSays) {
  ExpectCleanLoad(GenomeScale());
}

// The id of the reaction whose method a route step uses, checked against
// the model: the step's first substrate and its second substrate (unless
// "brak") stand among the reactants of that reaction's direction and the
// product among its products. Fails the test and gives "?" otherwise.
std::string StepReaction(const LoadedModel& m, const RouteStep& step) {
  const MethodPair pair =
      m.kb.ReactionTable.Pair(step.first, step.product, step.pair);
  const std::string s1 = m.kb.NameOfCode(step.first);
  const std::string p = m.kb.NameOfCode(step.product);
  const std::string s2 = m.kb.NameOfCode(pair.second_substrate);
  const std::string description(m.kb.DescriptionOf(pair.description));
  size_t at = 0;
  while (at < description.size()) {
    size_t end = description.find(" | ", at);
    if (end == std::string::npos) end = description.size();
    const std::string part = description.substr(at, end - at);
    at = end + 3;
    std::string id = part.substr(0, part.find(';'));
    const std::string backward_mark = " (odwrotnie)";
    const bool backward =
        id.size() > backward_mark.size() && id.ends_with(backward_mark);
    if (backward) id.resize(id.size() - backward_mark.size());
    auto it = m.reaction.find(id);
    if (it == m.reaction.end()) continue;
    std::set<std::string> from, to;
    auto add = [&](const std::vector<SpeciesReference>& refs, bool left) {
      for (const SpeciesReference& ref : refs) {
        auto name = m.name_of_species.find(ref.species);
        if (name == m.name_of_species.end()) continue;
        (left != backward ? from : to).insert(name->second);
      }
    };
    add(it->second->reactants, true);
    add(it->second->products, false);
    if (from.count(s1) && to.count(p) &&
        (s2 == kNoSecondSubstrate || from.count(s2))) {
      return id;
    }
  }
  ADD_FAILURE() << s1 << " + " << s2 << " -> " << p << ": no reaction of "
                << "the model fits {" << description << "}";
  return "?";
}

// The shortest route from `from` to `to` as the search finds it, level 1
// (the step that gives the product) last, each step as "reaction>product".
std::vector<std::string> ShortestRoute(LoadedModel& m, const std::string& from,
                                       const std::string& to) {
  const int s1 = m.kb.MainIndex.Find(from);
  const int p = m.kb.MainIndex.Find(to);
  EXPECT_NE(s1, 0) << from;
  EXPECT_NE(p, 0) << to;
  BackwardSearch search(m.kb.ReactionTable, s1, p, kMaxRouteLevels);
  for (int level = 1; level <= kMaxRouteLevels; ++level) {
    if (auto chain = search.FirstChain(level)) {
      std::vector<std::string> steps;
      for (auto it = chain->rbegin(); it != chain->rend(); ++it) {
        steps.push_back(StepReaction(m, *it) + ">" +
                        m.kb.NameOfCode(it->product));
      }
      return steps;
    }
  }
  return {};
}

// A route the search must find, each step as "reaction>product".
struct RouteCase {
  const char* from;
  const char* to;
  std::vector<std::string> steps;
};

TEST_F(CobraModelTest, TextbookRoutesInTheCoreModel) {
  const RouteCase cases[] = {
      // Citric acid cycle.
      {"Citrate",
       "2-Oxoglutarate",
       {"R_ACONTa>cis-Aconitate", "R_ACONTb>Isocitrate",
        "R_ICDHyr>2-Oxoglutarate"}},
      // Oxidative pentose phosphate pathway.
      {"D-Glucose 6-phosphate",
       "D-Ribulose 5-phosphate",
       {"R_G6PDH2r>6-phospho-D-glucono-1,5-lactone",
        "R_PGL>6-Phospho-D-gluconate", "R_GND>D-Ribulose 5-phosphate"}},
      // Ethanol fermentation.
      {"Pyruvate",
       "Ethanol",
       {"R_PDH>Acetyl-CoA", "R_ACALD>Acetaldehyde", "R_ALCD2x>Ethanol"}},
      // Glyoxylate shunt into the cycle.
      {"Isocitrate", "L-Malate", {"R_ICL>Glyoxylate", "R_MALS>L-Malate"}},
      // The lower half of glycolysis. The last step is the first method of
      // its cell: the fructose phosphotransferase, which turns PEP into
      // pyruvate as pyruvate kinase does.
      {"Glyceraldehyde 3-phosphate",
       "Pyruvate",
       {"R_GAPD>3-Phospho-D-glyceroyl phosphate", "R_PGK>3-Phospho-D-glycerate",
        "R_PGM>D-Glycerate 2-phosphate", "R_ENO>Phosphoenolpyruvate",
        "R_FRUpts2>Pyruvate"}},
      // Glucose to pyruvate: the sugar's uptake by the phosphotransferase
      // system hands PEP's phosphate to glucose and gives pyruvate.
      {"D-Glucose", "Pyruvate", {"R_GLCpts>Pyruvate"}},
  };
  for (const RouteCase& c : cases) {
    EXPECT_EQ(ShortestRoute(Core(), c.from, c.to), c.steps)
        << c.from << " -> " << c.to;
  }
}

TEST_F(CobraModelTest, GlycolysisOnceTheShortcutsAreBlocked) {
  // A user who wants glycolysis blocks (key N) each step the textbook
  // pathway does not take; the table here is a copy, so the shared one
  // stays whole.
  LoadedModel& core = Core();
  const SparseReactionTable saved = core.kb.ReactionTable;
  const std::vector<std::string> glycolysis = {
      "R_GLCpts>D-Glucose 6-phosphate",
      "R_PGI>D-Fructose 6-phosphate",
      "R_PFK>D-Fructose 1,6-bisphosphate",
      "R_FBA>Glyceraldehyde 3-phosphate",
      "R_GAPD>3-Phospho-D-glyceroyl phosphate",
      "R_PGK>3-Phospho-D-glycerate",
      "R_PGM>D-Glycerate 2-phosphate",
      "R_ENO>Phosphoenolpyruvate",
      "R_PYK>Pyruvate"};
  const std::set<std::string> textbook(glycolysis.begin(), glycolysis.end());
  const int s1 = core.kb.MainIndex.Find("D-Glucose");
  const int p = core.kb.MainIndex.Find("Pyruvate");
  std::vector<std::string> route;
  int blocked = 0;
  for (; blocked < 20; ++blocked) {
    BackwardSearch search(core.kb.ReactionTable, s1, p, kMaxRouteLevels);
    std::optional<RouteChain> chain;
    for (int level = 1; level <= kMaxRouteLevels && !chain; ++level) {
      chain = search.FirstChain(level);
    }
    ASSERT_TRUE(chain.has_value());
    route.clear();
    std::optional<RouteStep> to_block;
    for (auto it = chain->rbegin(); it != chain->rend(); ++it) {
      route.push_back(StepReaction(core, *it) + ">" +
                      core.kb.NameOfCode(it->product));
      if (!to_block && !textbook.count(route.back())) to_block = *it;
    }
    if (!to_block) break;
    core.kb.ReactionTable.Block(to_block->first, to_block->product,
                                to_block->pair);
  }
  core.kb.ReactionTable = saved;
  EXPECT_EQ(route, glycolysis);
  EXPECT_EQ(blocked, 5);
}

TEST_F(CobraModelTest, TextbookRoutesInTheGenomeScaleModel) {
  const RouteCase cases[] = {
      // Proline biosynthesis.
      {"L-Glutamate",
       "L-Proline",
       {"R_GLU5K>L-Glutamate 5-phosphate", "R_G5SD>L-Glutamate 5-semialdehyde",
        "R_G5SADs>1-Pyrroline-5-carboxylate", "R_P5CR>L-Proline"}},
      // Threonine biosynthesis from aspartate.
      {"L-Aspartate",
       "L-Threonine",
       {"R_ASPK>4-Phospho-L-aspartate", "R_ASAD>L-Aspartate 4-semialdehyde",
        "R_HSDy>L-Homoserine", "R_HSK>O-Phospho-L-homoserine",
        "R_THRS>L-Threonine"}},
  };
  for (const RouteCase& c : cases) {
    EXPECT_EQ(ShortestRoute(GenomeScale(), c.from, c.to), c.steps)
        << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace kompendium::sbml
