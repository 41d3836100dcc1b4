/*
 * Runs the prompts against a headless console with scripted keys. A test that calls a prompt first
 * queues the whole key sequence in a PromptRun, because the prompt consumes it before returning,
 * and then checks the session's codes and names and the text left on the screen. The chooser
 * itself is not replaced, so the expected results also depend on how it moves and marks.
 */
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "ui/chooser_test_support.h"

namespace kompendium {
namespace {

using testing_support::Framed;
using testing_support::kDownKey;
using testing_support::kEndKey;
using testing_support::kUpKey;
using testing_support::NumberedNames;

// A console, a session on it and a knowledge base of numbered names, with the standard layout
// already set as an operation would do. The keys queued through its helpers are read in the order
// they were typed.
struct PromptRun {
  explicit PromptRun(int main_count = 25, int aux_count = 5,
                     int32_t max_main = 30, int32_t max_aux = 30)
      : s(io) {
    testing_support::FillKnowledgeBase(s.kb, NumberedNames("Sub", main_count),
                                       NumberedNames("Aux", aux_count),
                                       max_main, max_aux);
    SetStandardChooserLayout(s);
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) io.Type(k);
  }
  void Down(int times) {
    for (int i = 0; i < times; ++i) io.Type(kDownKey);
  }
  void Up(int times) {
    for (int i = 0; i < times; ++i) io.Type(kUpKey);
  }
  // Declared before the session, which is constructed from it: members are initialised in the
  // order of their declaration.
  HeadlessConsole io;
  Session s;
};

TEST(PromptsTest, StandardLayout) {
  PromptRun r;
  // Each value differs from the standard one, so a field that the call left alone would fail its
  // check.
  r.s.ChooserLayout = {1, 2, 3, 4, 5};
  SetStandardChooserLayout(r.s);
  EXPECT_EQ(r.s.ChooserLayout.rows, 21);
  EXPECT_EQ(r.s.ChooserLayout.width, 35);
  EXPECT_EQ(r.s.ChooserLayout.left, 1);
  EXPECT_EQ(r.s.ChooserLayout.top, 2);
  EXPECT_EQ(r.s.ChooserLayout.count, 25);
}

TEST(PromptsTest, ProductIsTheLowestOfThreeMarksWhateverTheOrder) {
  PromptRun r;
  r.s.kb.SelectionMarks[1] = 1;  // left by an earlier prompt: cleared
  // The marks are made in the order 9, 2, 5, so the result 2 is neither the first nor the last one
  // made. A mark surviving on entry 1 would give 1 instead.
  r.Down(8);
  r.Keys({kKeyEnter});  // entry 9
  r.Up(7);
  r.Keys({kKeyEnter});  // entry 2
  r.Down(3);
  r.Keys({kKeyEnter, kKeyEsc});  // entry 5
  AskProduct(r.s);
  EXPECT_EQ(r.s.ProductCode, 2);
  EXPECT_EQ(r.s.ProductName, "Sub02");
  // The frame's top edge is on row 2, so entry n stands on row n + 2 and the confirmation on rows
  // 5 and 6 is level with entries 3 and 4. Only 21 of the 25 names fit.
  EXPECT_EQ(Framed(r.io.screen().Dump()), R"(Podaj produkt   :
+===================================+
|Sub01                              |
|Sub02                              |
|Sub03                              |  Produkt   :
|Sub04                              |  Sub02
|Sub05                              |
|Sub06                              |
|Sub07                              |
|Sub08                              |
|Sub09                              |
|Sub10                              |
|Sub11                              |
|Sub12                              |
|Sub13                              |
|Sub14                              |
|Sub15                              |
|Sub16                              |
|Sub17                              |
|Sub18                              |
|Sub19                              |
|Sub20                              |
|Sub21                              |
+===================================+
)");
  // The confirmation lines are filled to 35 characters from column 40.
  EXPECT_EQ(r.io.screen().RowText(6).substr(39, 35), PadTo("Sub02", 35));
  EXPECT_EQ(r.io.screen().RowText(5).substr(39, 20), "Produkt   :         ");
}

TEST(PromptsTest, MarkAllGivesEntryOne) {
  PromptRun r;
  // Moves to entry 7 before everything is marked, so the result 1 cannot come from the cursor's
  // position.
  r.Down(6);
  r.Keys({"=", kKeyEsc});
  AskFirstSubstrate(r.s);
  EXPECT_EQ(r.s.Substrate1Code, 1);
  EXPECT_EQ(r.s.Substrate1Name, "Sub01");
  EXPECT_EQ(r.io.screen().Text(1, 1), "Podaj surowiec_1:");
  // The first-substrate prompt shows nothing of the choice.
  EXPECT_EQ(r.io.screen().Text(3, 3).size(), 37u);
}

TEST(PromptsTest, NothingMarkedAbandonsTheOperation) {
  struct Case {
    const char* what;
    void (*ask)(Session&);
    std::vector<std::string> keys;
    int row;
  };
  // The lists end without a mark in two ways: ESC at once, or a second ENTER that takes the first
  // one's mark off again. For the second substrate the first key answers the question about the
  // list and marks nothing.
  const std::vector<Case> cases = {
      {"product", AskProduct, {kKeyEsc}, 5},
      {"first substrate",
       AskFirstSubstrate,
       {kKeyEnter, kKeyEnter, kKeyEsc},
       3},
      {"second substrate, main list",
       AskSecondSubstrate,
       {kKeyEnter, kKeyEsc},
       5},
      {"second substrate, auxiliary list",
       AskSecondSubstrate,
       {"a", kKeyEsc},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PromptRun r;
    // Known earlier values let the checks below tell a code that was set to 0 from one that was
    // not touched.
    r.s.ProductCode = 4;
    r.s.ProductName = "earlier";
    r.s.Substrate1Code = 4;
    r.s.Substrate1Name = "earlier";
    r.s.Substrate2Code = 4;
    r.s.Substrate2Name = "earlier";
    r.Keys(c.keys);
    bool later_step_ran = false;
    // Stands for a calling operation: the exception has to leave it before its next step runs.
    auto operation = [&] {
      c.ask(r.s);
      later_step_ran = true;
    };
    EXPECT_THROW(operation(), OperationAbandoned);
    EXPECT_FALSE(later_step_ran);
    // The message has 20 characters; the other 21 cells up to column 80 must be blank.
    EXPECT_EQ(r.io.screen().RowText(c.row).substr(39),
              PadTo("Zaden nie wybrany!  ", 41));
    EXPECT_EQ(r.io.screen().CursorRow(), c.row + 1);
    EXPECT_EQ(r.io.screen().CursorCol(), 1);
    // The function pointer tells which prompt ran, and so which one of the three codes must be 0.
    const bool product = c.ask == AskProduct;
    const bool first = c.ask == AskFirstSubstrate;
    EXPECT_EQ(r.s.ProductCode, product ? 0 : 4);
    EXPECT_EQ(r.s.Substrate1Code, first ? 0 : 4);
    EXPECT_EQ(r.s.Substrate2Code, !product && !first ? 0 : 4);
    // A name is assigned only after the check for an empty choice, so even the name of the
    // abandoned prompt stays.
    EXPECT_EQ(r.s.ProductName, "earlier");
    EXPECT_EQ(r.s.Substrate1Name, "earlier");
    EXPECT_EQ(r.s.Substrate2Name, "earlier");
  }
}

TEST(PromptsTest, SecondSubstrateQuestionChoosesTheList) {
  struct Case {
    std::string answer;
    int32_t is_aux;
    int32_t code;
    const char* name;
    int32_t count;
  };
  // Entry 3 of the list that is offered is marked.
  for (const Case& c :
       {Case{kKeyEnter, 0, 3, "Sub03", 25}, Case{"S", 1, 10003, "Aux03", 5},
        Case{"w", 1, 10003, "Aux03", 5},
        Case{kDownKey, 1, 10003, "Aux03", 5}}) {
    // Three cases share the name Aux03, so the first byte of the answer is added to tell them
    // apart.
    SCOPED_TRACE(c.name + std::string(" for ") + std::to_string(c.answer[0]));
    PromptRun r;
    r.io.Type(c.answer);
    // The same keys mark entry 3 in either list; only the answer typed before them decides between
    // code 3 and code 10003.
    r.Down(2);
    r.Keys({kKeyEnter, kKeyEsc});
    r.io.screen().PrintLine("left by the operation");
    AskSecondSubstrate(r.s);
    EXPECT_EQ(r.s.MenuKey, c.answer);
    EXPECT_EQ(r.s.Substrate2IsAux, c.is_aux);
    EXPECT_EQ(r.s.Substrate2Code, c.code);
    EXPECT_EQ(r.s.Substrate2Name, c.name);
    EXPECT_EQ(r.s.kb.NameOfCode(r.s.Substrate2Code), c.name);
    EXPECT_EQ(r.s.ChooserLayout.count, c.count);
    // The prompt text covers the question; the screen was cleared.
    EXPECT_EQ(r.io.screen().RowText(1).substr(0, 57),
              "Podaj surowiec_2:" + std::string(40, ' '));
    EXPECT_EQ(r.io.screen().Text(1, 1), "Podaj surowiec_2:");
    // Row 5 holds entry 3, the marked one.
    EXPECT_EQ(Framed(r.io.screen().Text(5, 5)),
              "|" + PadTo(c.is_aux ? "Aux03" : "Sub03", 35) + "|");
    // Row 9 would hold entry 7: the main list has one, while the five auxiliary names end on row 7
    // and leave it blank.
    EXPECT_EQ(Framed(r.io.screen().Text(9, 9)),
              c.is_aux ? "|" + std::string(35, ' ') + "|"
                       : "|" + PadTo("Sub07", 35) + "|");
  }
}

TEST(PromptsTest, QuestionShownBeforeTheKeyAndEscThereEndsTheProgram) {
  PromptRun r;
  r.io.Type(kKeyEsc);
  // Caught by hand rather than with EXPECT_THROW, so that the exit status can be checked too.
  try {
    AskSecondSubstrate(r.s);
    ADD_FAILURE() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_status, 0);
  }
  EXPECT_EQ(r.io.screen().Dump(),
            "Wcisnij ENTER jesli surowiec_2 jest surowcem glownym." +
                std::string(24, '\n'));
}

TEST(PromptsTest, AuxiliaryMarkDoesNotCarryOverToTheNextPrompt) {
  PromptRun r;
  r.Keys({"x", kKeyEnter, kKeyEsc});
  AskSecondSubstrate(r.s);
  EXPECT_EQ(r.s.Substrate2Code, 10001);
  // Leaves the list without marking. Had the mark on entry 1 from the first round survived, the
  // code would be 10001 again and nothing would be thrown.
  r.Keys({"x", kKeyEsc});
  EXPECT_THROW(AskSecondSubstrate(r.s), OperationAbandoned);
  EXPECT_EQ(r.s.Substrate2Code, 0);
}

TEST(PromptsTest, MarksReachEveryEntryOfALongerAuxiliaryList) {
  // 40 auxiliary names against a main table of 30.
  PromptRun r(25, 40, 30, 40);
  // The End key goes to entry 40. LowestMarked stops at the size of the marks, so marks sized for
  // the 30 main names alone would make this choice look empty.
  r.Keys({"x", kEndKey, kKeyEnter, kKeyEsc});
  AskSecondSubstrate(r.s);
  EXPECT_EQ(r.s.Substrate2Code, 10040);
  EXPECT_EQ(r.s.Substrate2Name, "Aux40");
}

TEST(PromptsTest, EmptyAuxiliaryListGivesNothingChosen) {
  PromptRun r(25, 0);
  // ENTER and the mark-all key have no entry to act on here, and a count of 0 keeps LowestMarked
  // from looking at any mark.
  r.Keys({"x", kKeyEnter, "=", kKeyEsc});
  EXPECT_THROW(AskSecondSubstrate(r.s), OperationAbandoned);
  EXPECT_EQ(r.io.screen().RowText(5).substr(39, 20), "Zaden nie wybrany!  ");
}

TEST(PromptsTest, LongProductNameIsCutAtTheRowEnd) {
  PromptRun r;
  const std::string long_name(50, 'n');
  r.s.kb.MainNames[1] = long_name;
  r.Keys({kKeyEnter, kKeyEsc});
  AskProduct(r.s);
  EXPECT_EQ(r.s.ProductName, long_name);
  EXPECT_EQ(r.io.screen().RowText(6).substr(39), std::string(41, 'n'));
  // The width 37 is the 35 of the list plus its two borders, so nothing of the name has wrapped
  // onto this row.
  EXPECT_EQ(r.io.screen().Text(7, 7).size(), 37u);  // only the chooser's row
}

TEST(PromptsTest, NameField) {
  EXPECT_EQ(NameField("abc", 40), PadTo("abc", 35));
  EXPECT_EQ(NameField(std::string(35, 'x'), 40), std::string(35, 'x'));
  // From column 21 there is room for 60 characters: 70 are cut to 60, and 50 stay whole although
  // they exceed the usual 35.
  EXPECT_EQ(NameField(std::string(70, 'x'), 21), std::string(60, 'x'));
  EXPECT_EQ(NameField(std::string(50, 'x'), 21), std::string(50, 'x'));
}

}  // namespace
}  // namespace kompendium
