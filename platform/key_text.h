// Key texts: the result of one keyboard read. Empty when no key is waiting;
// one character (its code) for ordinary keys, Enter 13, Backspace 8, Tab 9 and
// ESC 27 included; a zero character followed by the scan code for keys
// without a character code.
#ifndef KOMPENDIUM_PLATFORM_KEY_TEXT_H_
#define KOMPENDIUM_PLATFORM_KEY_TEXT_H_

#include <string>

namespace kompendium {

namespace scan {
inline constexpr int kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr int kF3 = 61;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kShiftTab = 15;
}  // namespace scan

inline std::string ExtendedKey(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyEnter = "\r";
inline const std::string kKeyBackspace = "\b";
inline const std::string kKeyTab = "\t";
inline const std::string kKeyCtrlF = "\x06";
inline const std::string kKeyCtrlP = "\x10";

inline bool IsExtendedKey(const std::string& key, int scan_code) {
  return key.size() == 2 && key[0] == '\0' &&
         static_cast<unsigned char>(key[1]) == scan_code;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_KEY_TEXT_H_
