/*
 * Turns chains of reaction steps into Graphviz text. One pass over the chains collects the
 * substance codes and the edge lines, and the node lines are then written ahead of the edges, so a
 * substance used by several steps is declared once.
 */
#include "cli/dot_output.h"

#include <set>
#include <tuple>

#include "cli/text_output.h"
#include "platform/cp437.h"
#include "route/route_chain.h"

namespace kompendium {

namespace {

// The text for a double-quoted Graphviz string.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    // An unescaped backslash at the end of the text would swallow the closing quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string DotString(std::string_view text) {
  return "\"" + Escaped(text) + "\"";
}

std::string NodeId(int code) { return "s" + std::to_string(code); }

}  // namespace

std::string ShortText(std::string_view utf8, size_t chars) {
  size_t pos = 0;
  for (size_t n = 0; n < chars; ++n) {
    if (pos >= utf8.size()) return std::string(utf8);
    const Utf8Step step = DecodeUtf8(utf8.substr(pos));
    // A zero-length step still moves one byte, so the scan advances on input that does not decode.
    pos += step.length == 0 ? 1 : step.length;
  }
  // Text of exactly `chars` characters ends here uncut: with 3, "abc" stays whole and "abcd"
  // becomes "abc...".
  if (pos >= utf8.size()) return std::string(utf8);
  return std::string(utf8.substr(0, pos)) + "...";
}

std::string DotGraph(const KnowledgeBase& kb,
                     const std::vector<RouteChain>& chains, int from, int to) {
  std::string out = "digraph route {\n  rankdir=LR;\n";
  std::set<int> nodes;
  std::string edges;
  std::set<std::tuple<int, int, int>> drawn;
  for (const RouteChain& chain : chains) {
    // Counting from size down to 1 keeps the unsigned index from wrapping, and an empty chain adds
    // nothing.
    for (size_t k = chain.size(); k >= 1; --k) {
      const RouteStep& step = chain[k - 1];
      if (!drawn.insert({step.first, step.product, step.pair}).second) {
        continue;
      }
      nodes.insert(step.first);
      nodes.insert(step.product);
      const MethodRow method = MethodOfStep(kb.ReactionTable, step);
      // A negative number becomes huge here and fails the bounds check, giving an empty
      // description.
      const size_t number = static_cast<size_t>(method.description);
      const std::string description = OneLineText(
          number < kb.Descriptions.size() ? kb.Descriptions[number] : "");
      // Shortening comes before escaping, so the cut cannot split an escape pair.
      edges += "  " + NodeId(step.first) + " -> " + NodeId(step.product) +
               " [label=" + "\"+ " + Escaped(NameText(kb, method.second)) +
               "\\n" + Escaped(ShortText(description, kDotDescriptionChars)) +
               "\"" + "];\n";
    }
  }
  // Both ends appear even when there are no chains.
  nodes.insert(from);
  nodes.insert(to);
  for (int code : nodes) {
    out += "  " + NodeId(code) + " [label=" + DotString(NameText(kb, code));
    if (code == from || code == to) out += ", shape=box";
    out += "];\n";
  }
  return out + edges + "}\n";
}

}  // namespace kompendium
