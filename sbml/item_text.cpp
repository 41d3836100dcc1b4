/*
 * Cleans up short texts byte by byte or by trimming; the functions keep no state.
 */
#include "sbml/item_text.h"

namespace kompendium::sbml {

std::string ItemSafe(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // Comes after the replacements above, so that "a\t\nb" gives "a b"; the test for an empty
    // `out` drops leading blanks.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::string FoldAscii(std::string text) {
  for (char& c : text) {
    // Bytes outside A to Z, including those of UTF-8 letters, stay unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace kompendium::sbml
