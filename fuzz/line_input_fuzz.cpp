// The typed line input. The input is read two ways:
// - as one typed line for ParseInputItem and ParseInputNumber, checked
//   against each other: a line is a number exactly when its item is empty
//   or a 16-bit decimal integer;
// - as a key script (a zero byte joins the byte after it into a cursor or
//   function key; a valid UTF-8 sequence is one key, a byte that is not
//   UTF-8 no key, as the key decoder gives them) for ReadTypedLine,
//   InputItem and InputNumber, checked against the lines the keys spell:
//   printable keys are typed (a combining mark joins the letter before it),
//   Backspace takes one character back, other control and extended keys do
//   nothing, Enter ends the line.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/cp437.h"
#include "platform/headless_console.h"
#include "platform/line_input.h"
#include "platform/unicode_text.h"

namespace {

using kompendium::HeadlessConsole;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void CheckParsers(std::string_view line) {
  const std::optional<std::string> item = kompendium::ParseInputItem(line);
  const std::optional<int16_t> number = kompendium::ParseInputNumber(line);
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  const bool quoted = first < line.size() && line[first] == '"';
  if (!item) {
    FUZZ_CHECK(!number);
    return;
  }
  FUZZ_CHECK(item->size() <= line.size());
  if (!quoted) {
    FUZZ_CHECK(item->find(',') == std::string::npos);
    FUZZ_CHECK(item->empty() ||
               (!IsBlank(item->front()) && !IsBlank(item->back())));
  }
  const std::string& t = *item;
  size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  bool decimal = i < t.size();
  for (; i < t.size(); ++i) decimal = decimal && t[i] >= '0' && t[i] <= '9';
  if (t.empty()) {
    FUZZ_CHECK(number && *number == 0);
  } else if (!decimal) {
    FUZZ_CHECK(!number);
  } else {
    const long long exact = std::strtoll(t.c_str(), nullptr, 10);
    const bool fits = exact >= INT16_MIN && exact <= INT16_MAX;
    FUZZ_CHECK(fits ? number && *number == exact : !number);
  }
}

std::vector<std::string> KeysOf(std::string_view bytes) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.push_back(std::string(bytes.substr(i, 2)));
      ++i;
    } else if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      keys.push_back(std::string(1, bytes[i]));
    } else {
      const kompendium::Utf8Step step = kompendium::DecodeUtf8(bytes.substr(i));
      if (step.status == kompendium::Utf8Step::Status::kComplete &&
          step.code_point >= 0xA0) {
        keys.push_back(std::string(bytes.substr(i, step.length)));
        i += step.length - 1;
      }
    }
  }
  return keys;
}

// The complete lines the keys spell.
std::vector<std::string> LinesOf(const std::vector<std::string>& keys) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& key : keys) {
    if (key[0] == '\0') continue;
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\b') {
      line.resize(kompendium::WithoutLastChar(line).size());
    } else if (c >= 32) {
      line = kompendium::ComposeText(line + key);
    }
  }
  return lines;
}

void Script(HeadlessConsole& io, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) io.Type(key);
}

void CheckCursor(HeadlessConsole& io) {
  const auto& screen = io.screen();
  FUZZ_CHECK(screen.CursorRow() >= 1 && screen.CursorRow() <= screen.rows());
  FUZZ_CHECK(screen.CursorCol() >= 1 &&
             screen.CursorCol() <= kompendium::TextScreen::kCols);
}

// Runs `read` until the script ends and returns what it gave.
template <typename T, typename F>
std::vector<T> ReadAll(const std::vector<std::string>& keys, F read) {
  HeadlessConsole io;
  Script(io, keys);
  std::vector<T> got;
  try {
    for (;;) {
      got.push_back(read(io));
      CheckCursor(io);
    }
  } catch (const kompendium::ScriptEnd&) {
  }
  CheckCursor(io);
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckParsers(bytes);

  const std::vector<std::string> keys = KeysOf(bytes);
  const std::vector<std::string> lines = LinesOf(keys);
  std::vector<std::string> items;
  std::vector<int16_t> numbers;
  for (const std::string& line : lines) {
    CheckParsers(line);
    if (auto item = kompendium::ParseInputItem(line)) items.push_back(*item);
    if (auto number = kompendium::ParseInputNumber(line)) {
      numbers.push_back(*number);
    }
  }

  FUZZ_CHECK(ReadAll<std::string>(keys, [](HeadlessConsole& io) {
               return kompendium::ReadTypedLine(io);
             }) == lines);
  FUZZ_CHECK(ReadAll<std::string>(keys, [](HeadlessConsole& io) {
               return kompendium::InputItem(io, "? ");
             }) == items);
  FUZZ_CHECK(ReadAll<int16_t>(keys, [](HeadlessConsole& io) {
               return kompendium::InputNumber(io, "? ");
             }) == numbers);
  return 0;
}
