/*
 * Drives KeyDecoder through its public calls with made-up clock times, so nothing here waits or
 * needs a terminal. Bytes go in through Feed, Expire moves the clock short of or past a deadline,
 * and the results come out as key texts or pastes. A large table covers the sequences that need no
 * time-out, fed whole and byte by byte; the tests after it step through the waiting rules for ESC,
 * strings and pastes. A fresh decoder is built for each scenario, so no pending bytes or open
 * paste carry over.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_text.h"

namespace kompendium {
namespace {

using Keys = std::vector<std::string>;

// Asks HasKey before each TakeKey, because an empty text from TakeKey means "none" and must not
// land in the list. TakeKey also discards pastes ahead of a key, so a test that checks pastes has
// to read them with TakePaste.
Keys Drain(KeyDecoder& d) {
  Keys out;
  while (d.HasKey()) out.push_back(d.TakeKey());
  return out;
}

// Feeds the bytes at once and, separately, one byte per read; both must give
// the same keys without any time-out.
Keys DecodeWhole(std::string_view bytes) {
  KeyDecoder d;
  // No Expire follows, so bytes the decoder still holds as an incomplete sequence give no key and
  // the comparison with the table fails.
  d.Feed(bytes, 0.0);
  return Drain(d);
}
Keys DecodeByteByByte(std::string_view bytes) {
  KeyDecoder d;
  // The view points at the loop's own character, which lives only for this pass; the decoder has
  // to keep unfinished bytes in its own storage between calls.
  for (char c : bytes) d.Feed(std::string_view(&c, 1), 0.0);
  return Drain(d);
}

// Key texts of two bytes, a zero and the scan code: kUp is a zero followed by 72, the letter "H".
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
// Holds for n from 1 to 10, whose scan codes run without a gap: F(1) is 59 and F(10) is 68.
std::string F(int n) { return ExtendedKey(scan::kF1 + n - 1); }

struct Case {
  const char* what;
  // A std::string, so that a row can hold a zero byte; such a row must give its length, as a plain
  // literal would end at the zero.
  std::string bytes;
  Keys keys;
};

TEST(KeyDecoderTest, TerminalSequences) {
  // Many rows end in an ordinary "q" to show where a sequence stops: consumed too short, its tail
  // would appear as extra keys; consumed too far, the "q" would be missing. When adding rows, note
  // that a hex escape takes in every hex digit after it, so ESC followed directly by a letter from
  // A to F needs a split literal.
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
      // rxvt: "$" Shift, "^" Ctrl, "@" both, in place of "~"; arrows with
      // Shift as CSI, with Ctrl as SS3, in lower case.
      {"rxvt modified editing keys",
       "\x1b[7$\x1b[3$\x1b[6^\x1b[2^\x1b[5@\x1b[8@",
       {kHome, kDel, kPgDn, kIns, kPgUp, kEnd}},
      {"rxvt ctrl F1 F10", "\x1b[11^\x1b[21^", {F(1), F(10)}},
      {"rxvt shift arrows",
       "\x1b[a\x1b[b\x1b[c\x1b[d",
       {kUp, kDown, kRight, kLeft}},
      {"rxvt ctrl arrows",
       "\x1bOa\x1bOb\x1bOc\x1bOd",
       {kUp, kDown, kRight, kLeft}},
      {"rxvt alt shift arrow", "\x1b\x1b[a", {kUp}},
      {"a $ final leaves the next byte a key",
       "\x1b[7$q\x1b[3$\x1b[A",
       {kHome, "q", kDel, kUp}},
      {"kitty keys",
       "\x1b[27u\x1b[13u\x1b[97;5u\x1b[127u",
       {kKeyEsc, kKeyEnter, "a", kKeyBackspace}},
      {"kitty keypad", "\x1b[57400u\x1b[57414u\x1b[57419u", {"1", "\r", kUp}},
      {"modifyOtherKeys", "\x1b[27;5;9~\x1b[27;2;65~", {kKeyTab, "A"}},
      {"application keypad", "\x1bOp\x1bOy\x1bOM\x1bOk", {"0", "9", "\r", "+"}},
      {"alt with key", "\x1bx\x1b\x7f\x1b\\", {"x", kKeyBackspace, "\\"}},
      {"alt arrow rxvt", "\x1b\x1b[A", {kUp}},
      {"shift tab", "\x1b[Z", {ExtendedKey(scan::kShiftTab)}},
      // Ordinary bytes.
      {"backspace DEL and BS", "\x7f\x08", {kKeyBackspace, kKeyBackspace}},
      {"enter CR and LF", "\r\n", {kKeyEnter, kKeyEnter}},
      {"tab and text", "\tPa", {kKeyTab, "P", "a"}},
      {"NUL dropped", std::string("\0a", 2), {"a"}},
      // Typed characters as UTF-8, one key each.
      {"box drawing and blocks", "╔▒█", {"╔", "▒", "█"}},
      {"latin letters", "éÄ", {"é", "Ä"}},
      {"Polish and Greek letters", "żółćγ", {"ż", "ó", "ł", "ć", "γ"}},
      {"four-byte character", "\xf0\x9d\x90\x80", {"\xf0\x9d\x90\x80"}},
      {"C1 control dropped", "\xc2\x85z", {"z"}},
      {"invalid UTF-8 dropped", "\xff\xc3(", {"("}},
      // Unknown sequences are consumed whole.
      {"unknown CSI", "\x1b[99;99Xq", {"q"}},
      {"private reports", "\x1b[?1;2c\x1b[>0;276;0cq", {"q"}},
      {"focus and mouse", "\x1b[I\x1b[O\x1b[<0;10;5Mq", {"q"}},
      {"cursor report", "\x1b[24;80Rq", {"q"}},
      {"intermediates", "\x1b[1 qq", {"q"}},
      {"$ after two numbers, lower-case finals after numbers",
       "\x1b[2;1$y\x1b[1;2cq",
       {"q"}},
      // Strings: replies to queries, however late, give no keys.
      {"image replies",
       "\x1b_Gi=31;OK\x1b\\\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\q",
       {"q"}},
      {"DCS, OSC ended by BEL or ST, SOS, PM",
       "\x1bP1$r0m\x1b\\\x1b]11;rgb:0/0/"
       "0\a\x1b]10;?\x1b\\\x1bXa\x1b\\\x1b^b\x1b\\q",
       {"q"}},
      {"control bytes inside a string", "\x1bPa\rb\x7f\x1b\\q", {"q"}},
      {"a string broken off by another sequence", "\x1b_Gi\x1b[Aq", {kUp, "q"}},
      {"broken off by a control byte", "\x1b[12\rq", {kKeyEnter, "q"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeWhole(c.bytes), c.keys) << c.what;
    // Here each proper prefix of a sequence is at some moment all that has arrived, so the decoder
    // must wait at every one of them rather than decide early.
    EXPECT_EQ(DecodeByteByByte(c.bytes), c.keys) << c.what << " (split)";
  }
}

TEST(KeyDecoderTest, LoneEscIsRecognisedAfterTheDelay) {
  // One delay below and one above the default, so a decoder that ignored its constructor argument
  // would fail.
  for (double delay_s : {KeyDecoder::kEscapeDelay_s, 0.025, 0.4}) {
    KeyDecoder d(delay_s);
    d.Feed("\x1b", 10.0);
    EXPECT_FALSE(d.HasKey());
    ASSERT_TRUE(d.deadline_s().has_value());
    EXPECT_DOUBLE_EQ(*d.deadline_s(), 10.0 + delay_s);
    // Still short of the deadline: with a delay of 0.1 this is 10.09 against 10.1.
    d.Expire(10.0 + delay_s * 0.9);
    EXPECT_FALSE(d.HasKey()) << delay_s;
    // The deadline itself already counts as passed. The sum is the same expression as in the
    // decoder's expected deadline, so no rounding difference comes between them.
    d.Expire(10.0 + delay_s);
    EXPECT_EQ(Drain(d), Keys{kKeyEsc}) << delay_s;
    // With nothing left to decide there is no deadline, and a loop that waits by it is not woken
    // for nothing.
    EXPECT_FALSE(d.deadline_s().has_value());
  }
}

TEST(KeyDecoderTest, SequenceWhoseBytesComeSlowlyIsOneKey) {
  // Each byte 80 ms after the last, as over a slow link: within the default
  // delay, which is counted from the last byte.
  KeyDecoder d;
  // The ESC may wait until 10.1, the "[" at 10.08 moves that to 10.18, and "B" at 10.16 completes
  // the key. The whole takes 0.16 s, longer than one delay, so a deadline counted from the first
  // byte would break it apart.
  d.Feed("\x1b", 10.0);
  d.Expire(10.079);
  d.Feed("[", 10.08);
  d.Expire(10.159);
  d.Feed("B", 10.16);
  EXPECT_EQ(Drain(d), Keys{kDown});
  EXPECT_FALSE(d.deadline_s().has_value());

  KeyDecoder quick(0.05);
  quick.Feed("\x1b", 10.0);
  // The deadline was 10.05, so the ESC is settled as a key before the next bytes are fed, and "[B"
  // then has no ESC to belong to.
  quick.Expire(10.08);
  quick.Feed("[B", 10.08);
  EXPECT_EQ(Drain(quick), (Keys{kKeyEsc, "[", "B"}))
      << "a shorter delay set by the user ends the sequence as ESC";
}

TEST(KeyDecoderTest, WhatWaitsPastTheDelay) {
  struct Expiry {
    std::string bytes;
    Keys keys;
  };
  // An introducer with nothing after it turns into Alt with that key, so "[" , "O" and "P" come
  // out as typed. Once parameters or string contents have followed, as in "[1;5", the bytes can no
  // longer be a key press and are dropped, as is a character cut off in the middle of its UTF-8
  // form.
  for (const Expiry& e : std::vector<Expiry>{
           {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
           {"\x1b[", {"["}},
           {"\x1bO", {"O"}},
           {"\x1b[1;5", {}},
           {"\xe2\x95", {}},
           // Alt with a string's introducer, and an unfinished string.
           {"\x1bP", {"P"}},
           {"\x1b\x1b]", {kKeyEsc, "]"}},
           {"\x1b_Gi=31;", {}},
           {"\x1b_Gi=31;OK\x1b", {}},
           {"a\x1b", {"a", kKeyEsc}},
       }) {
    KeyDecoder d;
    d.Feed(e.bytes, 0.0);
    d.Expire(1.0);
    EXPECT_EQ(Drain(d), e.keys) << e.bytes.size() << " bytes";
    // An unfinished string that was still open would swallow this "z", and leftover bytes would
    // come out before it.
    d.Feed("z", 1.0);
    EXPECT_EQ(Drain(d), Keys{"z"}) << "decoding goes on afterwards";
  }
}

TEST(KeyDecoderTest, StringLastsUntilItsEndOrTheDelay) {
  // A reply in pieces 80 ms apart is one string, however long it grows.
  KeyDecoder d;
  double now_s = 10.0;
  d.Feed("\x1b_G", now_s);
  // The loop feeds 256 pieces of 4096 bytes, 1 MiB over about 20 s, with each gap shorter than the
  // delay.
  for (int i = 0; i < 256; ++i) {
    now_s += 0.08;
    // Expire has to come before Feed: at this point 0.08 s have passed since the last byte,
    // whereas after Feed no time would have passed and the call would test nothing.
    d.Expire(now_s);
    d.Feed(std::string(4096, 'x'), now_s);
  }
  ASSERT_TRUE(d.deadline_s().has_value());
  // Counted from the last piece, not from the start of the string some 20 s earlier.
  EXPECT_DOUBLE_EQ(*d.deadline_s(), now_s + KeyDecoder::kEscapeDelay_s);
  d.Feed("\x1b", now_s);  // the terminator split after its ESC
  d.Expire(now_s + 0.05);
  // The backslash completes the terminator, so only the "q" behind it is a key.
  d.Feed("\\q", now_s + 0.05);
  EXPECT_EQ(Drain(d), Keys{"q"});
  EXPECT_FALSE(d.deadline_s().has_value());

  // With no byte for the delay the string ends; the bytes after it are keys.
  KeyDecoder cut;
  cut.Feed("\x1b_Gi=31;", 10.0);
  ASSERT_TRUE(cut.deadline_s().has_value());
  EXPECT_DOUBLE_EQ(*cut.deadline_s(), 10.0 + KeyDecoder::kEscapeDelay_s);
  // Closes the string without its terminator; the "ab" fed later must not be taken as more of its
  // contents.
  cut.Expire(10.0 + KeyDecoder::kEscapeDelay_s);
  EXPECT_FALSE(cut.deadline_s().has_value());
  cut.Feed("ab", 11.0);
  EXPECT_EQ(Drain(cut), (Keys{"a", "b"}));
}

TEST(KeyDecoderTest, EscThenAKeyTypedLaterAreTwoKeys) {
  KeyDecoder d;
  d.Feed("\x1b", 0.0);
  // Later than the default delay of 0.1, so the ESC is already a key when "[A" arrives; the same
  // three bytes fed together would be the Up key.
  d.Expire(0.2);
  d.Feed("[A", 0.3);
  EXPECT_EQ(Drain(d), (Keys{kKeyEsc, "[", "A"}));
}

TEST(KeyDecoderTest, PasteIsOneInputOfItsOwn) {
  struct PasteCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> pastes;
    Keys keys;
  };
  // Pastes and keys are listed apart, so a row does not show their order relative to each other.
  // In the first row CR LF gives a single blank, also when the two bytes come in separate reads.
  const std::vector<PasteCase> cases = {
      {"line ends and tabs as blanks",
       "\x1b[200~P\nR\r\nS\rT\tU\x1b[201~",
       {"P R S T U"},
       {}},
      {"keys around it stay keys",
       "a\x1b[200~xy\x1b[201~\x1b[B",
       {"xy"},
       {"a", kDown}},
      {"sequences inside are text, not keys",
       "\x1b[200~\x1b[A\x1b\x7f\x01z\x1b[201~",
       {"[Az"},
       {}},
      {"letters beyond ASCII kept, C1 controls and bad bytes dropped",
       "\x1b[200~\xc3\xa9\xc2\x85\xff\xc4\x85\x1b[201~",
       {"éą"},
       {}},
      {"empty paste", "\x1b[200~\x1b[201~", {""}, {}},
      {"two pastes", "\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~", {"a", "b"}, {}},
  };
  for (const PasteCase& c : cases) {
    // In the split run the end marker arrives in six reads, and none of its first bytes may slip
    // into the paste text.
    for (bool split : {false, true}) {
      KeyDecoder d;
      if (split) {
        for (char ch : c.bytes) d.Feed(std::string_view(&ch, 1), 0.0);
      } else {
        d.Feed(c.bytes, 0.0);
      }
      std::vector<std::string> pastes;
      Keys keys;
      // HasInput counts pastes as well; a loop on HasKey would stop while a last paste still
      // waits.
      while (d.HasInput()) {
        // TakePaste must be tried first, since TakeKey would throw away a paste at the front. It
        // yields one only when the paste is the oldest input: for "a", paste, Down it gives
        // nothing, then "xy", then nothing again.
        if (std::optional<std::string> p = d.TakePaste()) {
          pastes.push_back(*p);
        } else {
          keys.push_back(d.TakeKey());
        }
      }
      EXPECT_EQ(pastes, c.pastes) << c.what << (split ? " (split)" : "");
      EXPECT_EQ(keys, c.keys) << c.what << (split ? " (split)" : "");
    }
  }
}

TEST(KeyDecoderTest, PasteIsNeverTakenAsKeys) {
  KeyDecoder d;
  d.Feed("\x1b[200~P\rR\r\x1b[201~q", 0.0);
  // The key is seen although a paste stands before it in the queue.
  EXPECT_TRUE(d.HasKey());
  EXPECT_EQ(Drain(d), Keys{"q"}) << "the paste before the key is dropped";
  EXPECT_FALSE(d.HasInput());
}

TEST(KeyDecoderTest, PasteWithoutItsEndEndsAfterSilence) {
  KeyDecoder d;
  // The text stops inside what may be the end marker, so those four bytes are held back undecided.
  d.Feed("\x1b[200~abc\x1b[20", 5.0);
  EXPECT_FALSE(d.HasInput());
  ASSERT_TRUE(d.deadline_s().has_value());
  // Inside a paste the longer silence applies, not the escape delay: 5.5 rather than 5.1.
  EXPECT_DOUBLE_EQ(*d.deadline_s(), 5.0 + KeyDecoder::kPasteSilence_s);
  d.Expire(5.0 + KeyDecoder::kPasteSilence_s);
  // When the wait ends, the partial marker turns out to be paste text: its ESC is dropped as a
  // control character and "[20" stays.
  EXPECT_EQ(d.TakePaste(), std::optional<std::string>("abc[20"));
  d.Feed("z", 6.0);
  EXPECT_EQ(Drain(d), Keys{"z"}) << "keys again after it";

  KeyDecoder big;
  big.Feed("\x1b[200~" + std::string(KeyDecoder::kMaxPasteBytes + 10, 'x'),
           0.0);
  // The end marker must still be recognised when the paste is full; the ten bytes over the limit
  // are dropped without ending it.
  big.Feed("\x1b[201~", 0.0);
  EXPECT_EQ(big.TakePaste()->size(), KeyDecoder::kMaxPasteBytes);
}

}  // namespace
}  // namespace kompendium
