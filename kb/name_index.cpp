#include "kb/name_index.h"

// Inlined here, so that the program needs the library's header only.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kompendium {

// XXH3: about three times as fast as the standard library's hash for names
// of a few dozen bytes, and loading a base hashes every name of every
// record.
uint64_t NameIndex::Hash(std::string_view name) {
  return XXH3_64bits(name.data(), name.size());
}

}  // namespace kompendium
