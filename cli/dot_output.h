// The Graphviz form of a route or of chains: substances as nodes, one edge
// per step from its first substrate to its product, labelled with the second
// substrate and the start of the description. A step shared by several
// chains is drawn once.
#ifndef KOMPENDIUM_CLI_DOT_OUTPUT_H_
#define KOMPENDIUM_CLI_DOT_OUTPUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "kb/knowledge_base.h"
#include "route/route_chain.h"

namespace kompendium {

// How much of a description an edge shows, in characters.
inline constexpr size_t kDotDescriptionChars = 40;

// The text cut to `chars` characters (not bytes), with "..." when cut.
std::string ShortText(std::string_view utf8, size_t chars);

// A digraph of every step of the chains; the start and the end substance are
// drawn as boxes.
std::string DotGraph(const KnowledgeBase& kb,
                     const std::vector<RouteChain>& chains, int from, int to);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_DOT_OUTPUT_H_
