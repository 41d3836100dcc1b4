// Typed line input of the console: a prompt, echo at the cursor, Backspace,
// Enter. The line is read as one item: leading blanks and tabs are skipped; a
// text that begins with a double quote ends at the next double quote (or at
// the end of the line); otherwise the item is the rest of the line without
// trailing blanks. A comma outside quotes, or anything but blanks after the
// closing quote, prints "Redo from start" on its own line and asks again.
#ifndef KOMPENDIUM_PLATFORM_LINE_INPUT_H_
#define KOMPENDIUM_PLATFORM_LINE_INPUT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace kompendium {

inline constexpr std::string_view kRedoFromStart = "Redo from start";

// The item of a typed line, or nullopt when the line must be typed again.
std::optional<std::string> ParseInputItem(std::string_view line);
// A whole number of a typed line (empty: 0), or nullopt when the line is not
// a number that fits 16 bits.
std::optional<int16_t> ParseInputNumber(std::string_view line);

// The longest line a paste fills: pasted text beyond it is cut off.
inline constexpr size_t kLineFieldLength = 255;

// Reads one line ended by Enter with echo: the characters as typed, in
// UTF-8, composed (a combining mark joins the letter before it), the cursor
// shown meanwhile; Backspace removes the last character. A paste is typed
// into the line as far as the field's length (in characters) allows (its
// line ends already blanks), so it never ends the line.
// The console's watcher is told where the line begins and where it ends.
std::string ReadTypedLine(Console& io);
// Prints `prompt` and reads an item, asking again after "Redo from start".
std::string InputItem(Console& io, std::string_view prompt);
// The same for a 16-bit whole number.
int16_t InputNumber(Console& io, std::string_view prompt);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_LINE_INPUT_H_
