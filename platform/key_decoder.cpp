#include "platform/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_text.h"

namespace kompendium {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The pasted bytes as typed characters: line ends and tabs as blanks, other
// control characters (C1 ones too) and bytes that are not UTF-8 dropped.
std::string PasteText(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n' || c == '\t') {
      out += ' ';
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c < 0x80) {
      if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(i));
    if (step.status == Utf8Step::Status::kComplete) {
      if (step.code_point >= 0xA0) AppendUtf8(out, step.code_point);
    }
    i += step.status == Utf8Step::Status::kIncomplete
             ? bytes.size() - i
             : std::max<size_t>(step.length, 1);
  }
  return out;
}

// The second byte of the strings that terminals send as replies: APC
// (ESC _), DCS (ESC P), OSC (ESC ]), SOS (ESC X) and PM (ESC ^).
bool IsStringIntroducer(char c) {
  return c == '_' || c == 'P' || c == ']' || c == 'X' || c == '^';
}

bool IsParam(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// The leading numbers of the fields of a parameter text "1;5" or "97:65;2";
// a missing number reads as -1.
std::vector<int> ParseParams(std::string_view params) {
  std::vector<int> out;
  size_t start = 0;
  for (;;) {
    size_t end = params.find(';', start);
    std::string_view field = params.substr(start, end == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : end - start);
    int value = -1;
    std::from_chars(field.data(), field.data() + field.size(), value);
    out.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The key of a cursor or editing key's final character (CSI or SS3), or the
// empty text.
std::string CursorKey(char final) {
  switch (final) {
    case 'A':
      return ExtendedKey(scan::kUp);
    case 'B':
      return ExtendedKey(scan::kDown);
    case 'C':
      return ExtendedKey(scan::kRight);
    case 'D':
      return ExtendedKey(scan::kLeft);
    case 'H':
      return ExtendedKey(scan::kHome);
    case 'F':
      return ExtendedKey(scan::kEnd);
    case 'P':
      return ExtendedKey(scan::kF1);
    case 'Q':
      return ExtendedKey(scan::kF1 + 1);
    case 'R':
      return ExtendedKey(scan::kF1 + 2);
    case 'S':
      return ExtendedKey(scan::kF1 + 3);
    default:
      return "";
  }
}

// rxvt's arrows with Shift ("CSI a" to "CSI d") and with Ctrl ("SS3 a" to
// "SS3 d"), or the empty text.
std::string RxvtArrowKey(char final) {
  return final >= 'a' && final <= 'd'
             ? CursorKey(static_cast<char>(final - 'a' + 'A'))
             : "";
}

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// The key of "CSI n ~".
std::string TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return ExtendedKey(scan::kHome);
    case 2:
      return ExtendedKey(scan::kInsert);
    case 3:
      return ExtendedKey(scan::kDelete);
    case 4:
    case 8:
      return ExtendedKey(scan::kEnd);
    case 5:
      return ExtendedKey(scan::kPageUp);
    case 6:
      return ExtendedKey(scan::kPageDown);
    default:
      break;
  }
  if (n >= 11 && n <= 15) return ExtendedKey(scan::kF1 + (n - 11));
  if (n >= 17 && n <= 21) return ExtendedKey(scan::kF1 + 5 + (n - 17));
  return "";
}

// The application keypad of SS3: digits, operators and Enter.
std::string KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return std::string(1, '0' + (final - 'p'));
  switch (final) {
    case 'M':
      return kKeyEnter;
    case 'X':
      return "=";
    case 'j':
      return "*";
    case 'k':
      return "+";
    case 'l':
      return ",";
    case 'm':
      return "-";
    case 'n':
      return ".";
    case 'o':
      return "/";
    default:
      return "";
  }
}

// Keys of kitty's key protocol that carry code points of the private use
// area: the keypad and the editing keys.
std::string PrivateUseKey(char32_t cp) {
  if (cp >= 57399 && cp <= 57408) return std::string(1, '0' + (cp - 57399));
  switch (cp) {
    case 57409:
      return ".";
    case 57410:
      return "/";
    case 57411:
      return "*";
    case 57412:
      return "-";
    case 57413:
      return "+";
    case 57414:
      return kKeyEnter;
    case 57415:
      return "=";
    case 57417:
      return ExtendedKey(scan::kLeft);
    case 57418:
      return ExtendedKey(scan::kRight);
    case 57419:
      return ExtendedKey(scan::kUp);
    case 57420:
      return ExtendedKey(scan::kDown);
    case 57421:
      return ExtendedKey(scan::kPageUp);
    case 57422:
      return ExtendedKey(scan::kPageDown);
    case 57423:
      return ExtendedKey(scan::kHome);
    case 57424:
      return ExtendedKey(scan::kEnd);
    case 57425:
      return ExtendedKey(scan::kInsert);
    case 57426:
      return ExtendedKey(scan::kDelete);
    default:
      return "";
  }
}

}  // namespace

void KeyDecoder::Emit(std::string key) {
  if (!key.empty()) events_.push_back({false, std::move(key)});
}

void KeyDecoder::EmitCodePoint(char32_t cp) {
  if (cp == 0) return;  // Ctrl-Space: no key of its own
  if (cp == 0x7F || cp == 0x08) return Emit(kKeyBackspace);
  if (cp == '\r' || cp == '\n') return Emit(kKeyEnter);
  if (cp < 0x20) return Emit(std::string(1, static_cast<char>(cp)));
  if (cp >= 0xE000 && cp <= 0xF8FF) return Emit(PrivateUseKey(cp));
  if (cp >= 0x80 && cp < 0xA0) return;  // C1 controls are no keys
  std::string key;
  AppendUtf8(key, cp);
  Emit(std::move(key));
}

bool KeyDecoder::HasKey() const {
  for (const Event& e : events_) {
    if (!e.paste) return true;
  }
  return false;
}

std::string KeyDecoder::TakeKey() {
  while (!events_.empty() && events_.front().paste) events_.pop_front();
  if (events_.empty()) return "";
  std::string key = std::move(events_.front().text);
  events_.pop_front();
  return key;
}

std::optional<std::string> KeyDecoder::TakePaste() {
  if (events_.empty() || !events_.front().paste) return std::nullopt;
  std::string text = std::move(events_.front().text);
  events_.pop_front();
  return text;
}

void KeyDecoder::EndPaste() {
  events_.push_back({true, PasteText(paste_bytes_)});
  paste_bytes_.clear();
  in_paste_ = false;
}

bool KeyDecoder::DecodePaste() {
  const size_t end = pending_.find(kPasteEnd);
  // Without the end, all but what may be its beginning is taken.
  const size_t take =
      end != std::string::npos
          ? end
          : pending_.size() - std::min(pending_.size(), kPasteEnd.size() - 1);
  paste_bytes_.append(
      pending_, 0,
      std::min(take,
               kMaxPasteBytes - std::min(kMaxPasteBytes, paste_bytes_.size())));
  if (end == std::string::npos) {
    pending_.erase(0, take);
    return false;
  }
  pending_.erase(0, end + kPasteEnd.size());
  EndPaste();
  return true;
}

void KeyDecoder::Feed(std::string_view bytes, double now_s) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_s_ = now_s;
  while (in_paste_    ? DecodePaste()
         : in_string_ ? SkipString()
                      : !pending_.empty() && DecodeOne()) {
  }
}

std::optional<double> KeyDecoder::deadline_s() const {
  if (in_paste_) return last_byte_s_ + kPasteSilence_s;
  if (pending_.empty() && !in_string_) return std::nullopt;
  return last_byte_s_ + escape_delay_s_;
}

void KeyDecoder::Expire(double now_s) {
  if (in_paste_) {
    if (now_s < last_byte_s_ + kPasteSilence_s) return;
    // The end never came: the paste is what came of it.
    paste_bytes_ += pending_;
    pending_.clear();
    EndPaste();
    return;
  }
  if (now_s < last_byte_s_ + escape_delay_s_) return;
  if (in_string_) {
    // The terminator never came: the string ends here, given no key, and
    // what comes next is decoded afresh.
    in_string_ = false;
    pending_.clear();
    return;
  }
  // What waited is taken as typed: ESC alone, two ESCs, or Alt with "[",
  // "O" or a string's introducer (which begin sequences too). Anything
  // longer is an unfinished sequence or character and is dropped.
  if (pending_ == "\x1b") {
    Emit(kKeyEsc);
  } else if (pending_ == "\x1b\x1b") {
    Emit(kKeyEsc);
    Emit(kKeyEsc);
  } else if (pending_ == "\x1b[" || pending_ == "\x1b\x1b[") {
    Emit("[");
  } else if (pending_ == "\x1bO" || pending_ == "\x1b\x1bO") {
    Emit("O");
  } else if (pending_.size() == 2 && pending_[0] == kEsc &&
             IsStringIntroducer(pending_[1])) {
    Emit(std::string(1, pending_[1]));
  }
  pending_.clear();
}

bool KeyDecoder::SkipString() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    const char c = pending_[i];
    if (c == '\a') {
      pending_.erase(0, i + 1);
      in_string_ = false;
      return true;
    }
    if (c != kEsc) continue;
    // The ESC of the terminator may come before its backslash.
    if (i + 1 == pending_.size()) {
      pending_.erase(0, i);
      return false;
    }
    // ESC \ ends the string; an ESC with any other byte breaks it off and
    // begins a sequence of its own.
    pending_.erase(0, pending_[i + 1] == '\\' ? i + 2 : i);
    in_string_ = false;
    return true;
  }
  pending_.clear();
  return false;
}

bool KeyDecoder::DecodeOne() {
  const char first = pending_[0];
  size_t used = 0;
  if (first == kEsc) {
    used = DecodeEscape();
  } else if (static_cast<unsigned char>(first) < 0x80) {
    EmitCodePoint(static_cast<unsigned char>(first));
    used = 1;
  } else {
    Utf8Step step = DecodeUtf8(pending_);
    if (step.status == Utf8Step::Status::kIncomplete) return false;
    if (step.status == Utf8Step::Status::kComplete) {
      EmitCodePoint(step.code_point);
    }
    used = step.length;
  }
  if (used == 0) return false;
  pending_.erase(0, used);
  return true;
}

size_t KeyDecoder::DecodeEscape() {
  if (pending_.size() < 2) return 0;
  const char second = pending_[1];
  if (second == '[') return DecodeCsi();
  if (second == 'O') return DecodeSs3();
  if (IsStringIntroducer(second)) {
    // Alone, the two bytes may still be Alt with the key (see Expire).
    if (pending_.size() < 3) return 0;
    in_string_ = true;
    return 2;
  }
  if (second == kEsc) {
    // ESC ESC [ ... is Alt with a cursor key (rxvt): the key. Otherwise the
    // first ESC was pressed on its own.
    if (pending_.size() < 3) return 0;
    if (pending_[2] == '[' || pending_[2] == 'O') return 1;
    Emit(kKeyEsc);
    return 1;
  }
  // Alt with a key: the ESC is dropped and the key decoded on its own.
  return 1;
}

size_t KeyDecoder::DecodeCsi() {
  // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) return 0;
    const char c = pending_[3];
    if (c >= 'A' && c <= 'E') Emit(ExtendedKey(scan::kF1 + (c - 'A')));
    return 4;
  }
  size_t i = 2;
  while (i < pending_.size() && IsParam(pending_[i])) ++i;
  const size_t params_end = i;
  std::string_view params(pending_.data() + 2, params_end - 2);
  // rxvt ends an editing or function key with Shift by "$" in place of
  // "~": after one number it is the final, not an intermediate byte, so
  // the byte after it stays a key of its own.
  const bool rxvt_shift =
      i < pending_.size() && pending_[i] == '$' && IsNumber(params);
  while (!rxvt_shift && i < pending_.size() && IsIntermediate(pending_[i])) {
    ++i;
  }
  if (i == pending_.size()) return 0;
  if (!rxvt_shift && !IsFinal(pending_[i])) {
    return i;  // broken off: drop what came so far
  }
  const char final = pending_[i];
  const size_t used = i + 1;
  if (params_end != i) return used;  // intermediates: nothing we know
  if (!params.empty() && !(params[0] >= '0' && params[0] <= ';')) {
    return used;  // private forms (<, =, >, ?): reports and mouse events
  }
  const std::vector<int> p = ParseParams(params);
  switch (final) {
    case '~':
      if (p[0] == 200 && p.size() == 1) {
        in_paste_ = true;
      } else if (p[0] == 27 && p.size() >= 3) {
        EmitCodePoint(static_cast<char32_t>(p[2]));
      } else {
        Emit(TildeKey(p[0]));
      }
      break;
    case 'u':
      if (p[0] > 0) EmitCodePoint(static_cast<char32_t>(p[0]));
      break;
    case 'Z':
      Emit(ExtendedKey(scan::kShiftTab));
      break;
    case '$':
    case '^':
    case '@':
      // rxvt's "CSI n ~" keys with Shift, Ctrl, or both.
      if (IsNumber(params)) Emit(TildeKey(p[0]));
      break;
    case 'R':
      // F3 with modifiers is "CSI 1;m R"; other R are cursor reports.
      if (params.empty() ||
          (p[0] == 1 && p.size() == 2 && p[1] >= 2 && p[1] <= 16)) {
        Emit(CursorKey(final));
      }
      break;
    default: {
      // rxvt's arrows with Shift come without numbers: "CSI a" to "CSI d".
      std::string key = CursorKey(final);
      if (key.empty() && params.empty()) key = RxvtArrowKey(final);
      Emit(std::move(key));
      break;
    }
  }
  return used;
}

size_t KeyDecoder::DecodeSs3() {
  size_t i = 2;
  while (i < pending_.size() && IsParam(pending_[i])) ++i;
  if (i == pending_.size()) return 0;
  if (!IsFinal(pending_[i])) return i;
  const char final = pending_[i];
  std::string key = CursorKey(final);
  if (key.empty()) key = RxvtArrowKey(final);
  Emit(key.empty() ? KeypadKey(final) : key);
  return i + 1;
}

}  // namespace kompendium
