#include "kb/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kompendium {
namespace {

// Names n0, n1, ... with every fifth one listed again later, so that the
// first listing must win.
std::vector<std::string> ListedNames(size_t distinct) {
  std::vector<std::string> names;
  for (size_t k = 0; k < distinct; ++k)
    names.push_back("n" + std::to_string(k));
  for (size_t k = 0; k < distinct; k += 5) names.push_back(names[k]);
  return names;
}

TEST(NameIndexTest, AddAllKeptInPartsFindsWhatAddingOneByOneFinds) {
  struct Case {
    const char* what;
    size_t distinct;
    size_t parts;
    // 0: the real hashes; otherwise hashes of only this many values, so
    // that probes run long and over the parts' stretches of slots.
    uint64_t hash_values;
  };
  const Case cases[] = {
      {"one part", 3000, 1, 0},
      {"parts, real hashes", 20000, 7, 0},
      {"parts, clustered hashes", 3000, 7, 40},
      {"more parts than threads", 3000, 64, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names = ListedNames(c.distinct);
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<uint64_t> hashes;
    auto hash_of = [&](std::string_view name) {
      const uint64_t h = NameIndex::Hash(name);
      return c.hash_values == 0 ? h : h % c.hash_values;
    };
    for (std::string_view name : views) hashes.push_back(hash_of(name));

    // One name listed before, which a later listing must not replace.
    const std::string before = "n3";
    NameIndex one_by_one;
    NameIndex in_parts;
    one_by_one.AddKept(before, hash_of(before), 1);
    in_parts.AddKept(before, hash_of(before), 1);
    for (size_t k = 0; k < views.size(); ++k) {
      one_by_one.AddKept(views[k], hashes[k], static_cast<int32_t>(k + 2));
    }
    in_parts.AddAllKept(views, hashes, 2, c.parts);

    EXPECT_EQ(in_parts.Find("n3", hash_of("n3")), 1);
    EXPECT_EQ(in_parts.Find("n5", hash_of("n5")), 7);
    EXPECT_EQ(in_parts.Find("absent", hash_of("absent")), 0);
    for (size_t k = 0; k < views.size(); ++k) {
      ASSERT_EQ(in_parts.Find(views[k], hashes[k]),
                one_by_one.Find(views[k], hashes[k]))
          << views[k];
    }
    // Both hold the same number of names: one more fits before they grow.
    in_parts.AddKept("new", hash_of("new"), 99999);
    EXPECT_EQ(in_parts.Find("new", hash_of("new")), 99999);
  }
}

TEST(NameIndexTest, NamesOfEveryLengthAreFoundByAllTheirBytes) {
  // Lengths about what a slot holds itself (48 bytes), and names alike up
  // to their last byte, every one given the same hash so that each lookup
  // compares bytes; added with a copy and as kept bytes, past two growths.
  const std::vector<size_t> lengths = {0, 1, 47, 48, 49, 64, 300};
  std::vector<std::string> names;
  for (size_t length : lengths) {
    for (char last : {'a', 'b'}) {
      std::string name(length, 'x');
      if (length > 0) name.back() = last;
      if (length > 0 || last == 'a') names.push_back(name);
    }
    // The same but its first byte: a slot must not compare only the end.
    if (length > 1) names.push_back("y" + std::string(length - 1, 'x'));
  }
  constexpr uint64_t kHash = 12345;
  NameIndex copied;
  NameIndex kept;
  for (size_t k = 0; k < names.size(); ++k) {
    copied.Add(names[k], kHash, static_cast<int32_t>(k + 1));
    kept.AddKept(names[k], kHash, static_cast<int32_t>(k + 1));
  }
  // Many more names: the tables grow and move every slot.
  std::vector<std::string> others;
  for (int k = 0; k < 200; ++k) others.push_back("other" + std::to_string(k));
  for (int k = 0; k < 200; ++k) {
    const std::string& other = others[static_cast<size_t>(k)];
    copied.Add(other, NameIndex::Hash(other), 1000 + k);
    kept.AddKept(other, NameIndex::Hash(other), 1000 + k);
  }
  copied.Add(names[0], kHash, 9999);  // listed again: not recorded
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE("length " + std::to_string(names[k].size()));
    EXPECT_EQ(copied.Find(names[k], kHash), static_cast<int32_t>(k + 1));
    EXPECT_EQ(kept.Find(names[k], kHash), static_cast<int32_t>(k + 1));
    // One byte more is another name.
    EXPECT_EQ(copied.Find(names[k] + "z", kHash), 0);
    EXPECT_EQ(kept.Find(names[k] + "z", kHash), 0);
  }
  EXPECT_EQ(copied.Find("other7"), 1007);
  EXPECT_EQ(kept.Find("other7"), 1007);
}

}  // namespace
}  // namespace kompendium
