#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_text.h"

namespace kompendium {
namespace {

using Keys = std::vector<std::string>;

Keys Drain(KeyDecoder& d) {
  Keys out;
  while (d.HasKey()) out.push_back(d.TakeKey());
  return out;
}

// Feeds the bytes at once and, separately, one byte per read; both must give
// the same keys without any time-out.
Keys DecodeWhole(std::string_view bytes) {
  KeyDecoder d;
  d.Feed(bytes, 0.0);
  return Drain(d);
}
Keys DecodeByteByByte(std::string_view bytes) {
  KeyDecoder d;
  for (char c : bytes) d.Feed(std::string_view(&c, 1), 0.0);
  return Drain(d);
}

const std::string kUp = ExtendedKey(scan::kUp);
const std::string kDown = ExtendedKey(scan::kDown);
const std::string kLeft = ExtendedKey(scan::kLeft);
const std::string kRight = ExtendedKey(scan::kRight);
const std::string kHome = ExtendedKey(scan::kHome);
const std::string kEnd = ExtendedKey(scan::kEnd);
const std::string kPgUp = ExtendedKey(scan::kPageUp);
const std::string kPgDn = ExtendedKey(scan::kPageDown);
const std::string kIns = ExtendedKey(scan::kInsert);
const std::string kDel = ExtendedKey(scan::kDelete);
std::string F(int n) { return ExtendedKey(scan::kF1 + n - 1); }

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

TEST(KeyDecoderTest, TerminalSequences) {
  const std::vector<Case> cases = {
      // Cursor keys, normal and application mode (xterm, VTE, kitty, tmux).
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},
      {"home end CSI", "\x1b[H\x1b[F", {kHome, kEnd}},
      {"home end SS3", "\x1bOH\x1bOF", {kHome, kEnd}},
      {"home end tilde (tmux, Linux console)", "\x1b[1~\x1b[4~", {kHome, kEnd}},
      {"home end rxvt", "\x1b[7~\x1b[8~", {kHome, kEnd}},
      {"editing keys",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {kIns, kDel, kPgUp, kPgDn}},
      // Function keys.
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}},
      {"F1-F5 Linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {F(1), F(2), F(3), F(4), F(5)}},
      {"F1-F5 tilde (rxvt, tmux)",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {F(1), F(2), F(3), F(4), F(5)}},
      {"F6-F10",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {F(6), F(7), F(8), F(9), F(10)}},
      {"F11 F12 give nothing", "\x1b[23~\x1b[24~", {}},
      // Modifiers are dropped.
      {"ctrl arrows", "\x1b[1;5A\x1b[1;5D", {kUp, kLeft}},
      {"shift alt ctrl editing",
       "\x1b[3;2~\x1b[5;3~\x1b[6;5~",
       {kDel, kPgUp, kPgDn}},
      {"modified F1 F3 F5", "\x1b[1;2P\x1b[1;5R\x1b[15;2~", {F(1), F(3), F(5)}},
      {"kitty keys",
       "\x1b[27u\x1b[13u\x1b[97;5u\x1b[127u",
       {kKeyEsc, kKeyEnter, "a", kKeyBackspace}},
      {"kitty keypad", "\x1b[57400u\x1b[57414u\x1b[57419u", {"1", "\r", kUp}},
      {"modifyOtherKeys", "\x1b[27;5;9~\x1b[27;2;65~", {kKeyTab, "A"}},
      {"application keypad", "\x1bOp\x1bOy\x1bOM\x1bOk", {"0", "9", "\r", "+"}},
      {"alt with key", "\x1bx\x1b\x7f", {"x", kKeyBackspace}},
      {"alt arrow rxvt", "\x1b\x1b[A", {kUp}},
      {"shift tab", "\x1b[Z", {ExtendedKey(scan::kShiftTab)}},
      // Ordinary bytes.
      {"backspace DEL and BS", "\x7f\x08", {kKeyBackspace, kKeyBackspace}},
      {"enter CR and LF", "\r\n", {kKeyEnter, kKeyEnter}},
      {"tab and text", "\tPa", {kKeyTab, "P", "a"}},
      {"NUL dropped", std::string("\0a", 2), {"a"}},
      // UTF-8 back to code page 437.
      {"box drawing and blocks",
       "\xe2\x95\x94\xe2\x96\x92\xe2\x96\x88",
       {"\xc9", "\xb1", "\xdb"}},
      {"latin letters", "\xc3\xa9\xc3\x84", {"\x82", "\x8e"}},
      {"no code page 437 form: dropped", "\xc4\x85z", {"z"}},
      {"invalid UTF-8 dropped", "\xff\xc3(", {"("}},
      // Unknown sequences are consumed whole.
      {"unknown CSI", "\x1b[99;99Xq", {"q"}},
      {"private reports", "\x1b[?1;2c\x1b[>0;276;0cq", {"q"}},
      {"focus and mouse", "\x1b[I\x1b[O\x1b[<0;10;5Mq", {"q"}},
      {"cursor report", "\x1b[24;80Rq", {"q"}},
      {"intermediates", "\x1b[1 qq", {"q"}},
      {"broken off by a control byte", "\x1b[12\rq", {kKeyEnter, "q"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeWhole(c.bytes), c.keys) << c.what;
    EXPECT_EQ(DecodeByteByByte(c.bytes), c.keys) << c.what << " (split)";
  }
}

TEST(KeyDecoderTest, LoneEscIsRecognisedAfterTheDelay) {
  KeyDecoder d;
  d.Feed("\x1b", 10.0);
  EXPECT_FALSE(d.HasKey());
  ASSERT_TRUE(d.deadline_s().has_value());
  EXPECT_DOUBLE_EQ(*d.deadline_s(), 10.0 + KeyDecoder::kEscapeDelay_s);
  d.Expire(10.03);
  EXPECT_FALSE(d.HasKey());
  d.Expire(10.06);
  EXPECT_EQ(Drain(d), Keys{kKeyEsc});
  EXPECT_FALSE(d.deadline_s().has_value());
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  KeyDecoder d;
  d.Feed("\x1b", 10.0);
  d.Feed("[", 10.02);
  d.Expire(10.04);  // measured from the last byte: still waiting
  d.Feed("6~", 10.05);
  EXPECT_EQ(Drain(d), Keys{kPgDn});
  EXPECT_FALSE(d.deadline_s().has_value());
}

TEST(KeyDecoderTest, WhatWaitsPastTheDelay) {
  struct Expiry {
    std::string bytes;
    Keys keys;
  };
  for (const Expiry& e : std::vector<Expiry>{
           {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
           {"\x1b[", {"["}},
           {"\x1bO", {"O"}},
           {"\x1b[1;5", {}},
           {"\xe2\x95", {}},
           {"a\x1b", {"a", kKeyEsc}},
       }) {
    KeyDecoder d;
    d.Feed(e.bytes, 0.0);
    d.Expire(1.0);
    EXPECT_EQ(Drain(d), e.keys) << e.bytes.size() << " bytes";
    d.Feed("z", 1.0);
    EXPECT_EQ(Drain(d), Keys{"z"}) << "decoding goes on afterwards";
  }
}

TEST(KeyDecoderTest, EscThenAKeyTypedLaterAreTwoKeys) {
  KeyDecoder d;
  d.Feed("\x1b", 0.0);
  d.Expire(0.2);
  d.Feed("[A", 0.3);
  EXPECT_EQ(Drain(d), (Keys{kKeyEsc, "[", "A"}));
}

}  // namespace
}  // namespace kompendium
