#include "kb/append_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kb/append_decision.h"
#include "kb/insert_method.h"
#include "kb/kb_error.h"
#include "kb/kb_test_support.h"
#include "kb/reaction_base.h"
#include "platform/system_error_text.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;
using testing_support::CreateKb;
using testing_support::SetNames;
using testing_support::TempFolder;

const MethodRecord kMethod{"A, 1", "B", "C", "opis, z przecinkiem"};
const std::string kRecord =
    "\"A, 1\",\"B\",\"C\"\r\n\"opis, z przecinkiem\"\r\n\xDB\r\n";

std::string Record(const std::string& s1, const std::string& p,
                   const std::string& s2, const std::string& d) {
  return ReactionRecordText(s1, p, s2, d);
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// An append that takes nothing from others and always writes.
AppendResult Append(const fs::path& file, int64_t read_up_to = -1,
                    WriteCall write = {}) {
  AppendSteps steps;
  steps.write = std::move(write);
  return AppendMethodLocked(file, read_up_to, kMethod, steps);
}

// Runs `body` in a child process and returns its wait status.
template <typename F>
int InChild(F&& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

class AppendRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other users may enter the folder (see the read-only test).
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec |
                                     fs::perms::others_read |
                                     fs::perms::others_exec);
  }
  fs::path File() const { return dir_.path() / "baza.txt"; }

  TempFolder dir_;
};

TEST_F(AppendRecordTest, RecordTextIsTheWrittenForm) {
  EXPECT_EQ(ReactionRecordText("A", "B", "C", "opis"),
            "\"A\",\"B\",\"C\"\r\n\"opis\"\r\n\xDB\r\n");
  EXPECT_EQ(ReactionRecordText("A", "B", "C", ""),
            "\"A\",\"B\",\"C\"\r\n\"\"\r\n\xDB\r\n");
}

TEST_F(AppendRecordTest, LineEndGoesFirstOnlyWhenTheFileLacksOne) {
  const std::string old = "\"X\",\"Y\",\"Z\"\r\n\"o\"\r\n\xDB";
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"empty file", "", kRecord},
      {"CR LF at the end", old + "\r\n", old + "\r\n" + kRecord},
      {"LF at the end", old + "\n", old + "\n" + kRecord},
      {"no line end", old, old + "\r\n" + kRecord},
      {"a lone CR at the end", old + "\r", old + "\r\n" + kRecord},
      {"end-of-file mark after a line end", old + "\r\n\x1A",
       old + "\r\n" + kRecord},
      {"end-of-file mark right after the record", old + "\x1A",
       old + "\r\n" + kRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int64_t read_up_to : {int64_t{-1}, int64_t{0}}) {
      Write(File(), c.before);
      const AppendResult result = Append(File(), read_up_to);
      EXPECT_EQ(result.status, AppendStatus::kWritten);
      EXPECT_EQ(Contents(File()), c.after);
      EXPECT_FALSE(result.moved_tail);
      EXPECT_FALSE(fs::exists(TornBytesFile(File())));
    }
  }
  fs::remove(File());
  EXPECT_EQ(Append(File()).status, AppendStatus::kWritten);
  EXPECT_EQ(Contents(File()), kRecord) << "a missing file is created";
}

TEST_F(AppendRecordTest, FailuresNameTheFileAndTheCause) {
  fs::create_directory(dir_.path() / "FOLDER");
  struct Case {
    const char* what;
    fs::path file;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"missing folder", dir_.path() / "BRAK" / "BAZA.TXT",
       "otwarcie pliku: nie ma takiego pliku lub folderu (No such file or "
       "directory)."},
      {"a folder", dir_.path() / "FOLDER",
       "otwarcie pliku: to jest folder, nie plik (Is a directory)."},
      {"a full disk", "/dev/full",
       "zapis: brak miejsca na dysku (No space left on device)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AppendResult result = Append(c.file);
    ASSERT_EQ(result.status, AppendStatus::kFailed);
    EXPECT_EQ(
        AppendFailureLines(c.file, result.failure),
        (std::vector<std::string>{
            "Nie mozna dopisac nowej metody do pliku *" + c.file.string() + "*",
            c.cause, "Metoda nie zostala zapisana w pliku."}));
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "BRAK"));
}

TEST_F(AppendRecordTest, ReadOnlyFileIsRefusedAndLeftUnchanged) {
  const std::string old = Record("X", "Y", "Z", "o");
  Write(File(), old);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read |
                              fs::perms::others_read);
  // The superuser may write any file, so the append runs as an ordinary user
  // in a child process.
  const int status = InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      return 3;
    }
    const AppendResult result = Append(File());
    return result.status == AppendStatus::kFailed &&
                   result.failure.step == "otwarcie pliku" &&
                   SystemErrorText(result.failure.error) ==
                       "brak prawa zapisu (Permission denied)"
               ? 0
               : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(File()), old);
}

// What other programs appended after this one read the file is taken before
// the decision, whatever the decision is; read_up_to moves past everything
// read and written.
TEST_F(AppendRecordTest, OthersRecordsAreTakenBeforeTheDecision) {
  const std::string mine = Record("X", "Y", "Z", "o");
  const std::string theirs =
      Record("P", "Q", "R", "inny, program") + Record("P", "Q", "R", "drugi");
  for (const bool write : {true, false}) {
    SCOPED_TRACE(write ? "written" : "not written");
    Write(File(), mine + theirs);
    int64_t read_up_to = static_cast<int64_t>(mine.size());
    std::vector<std::string> events;
    AppendSteps steps;
    steps.take_other = [&](const MethodRecord& r) {
      events.push_back("take " + r.s1 + "+" + r.s2 + "->" + r.p + ": " +
                       r.description);
    };
    steps.decide = [&] {
      events.push_back("decide");
      return write;
    };
    const AppendResult result =
        AppendMethodLocked(File(), read_up_to, kMethod, steps);
    EXPECT_EQ(events,
              (std::vector<std::string>{"take P+R->Q: inny, program",
                                        "take P+R->Q: drugi", "decide"}));
    EXPECT_EQ(result.others.size(), 2u);
    EXPECT_EQ(result.status,
              write ? AppendStatus::kWritten : AppendStatus::kNotWritten);
    const std::string expected = mine + theirs + (write ? kRecord : "");
    EXPECT_EQ(Contents(File()), expected);
    EXPECT_EQ(read_up_to, static_cast<int64_t>(expected.size()));
  }
}

// Bytes after the last whole record would run into the new record: they go
// to the side file, never lost, and the record follows the last whole one.
TEST_F(AppendRecordTest, BytesAfterTheLastWholeRecordAreMovedAside) {
  const std::string whole = Record("X", "Y", "Z", "o");
  for (const std::string& tail :
       {std::string("\"A\",\"B\""), std::string("\r\n"), std::string("koniec"),
        std::string("\x1A\"A\"")}) {
    SCOPED_TRACE(tail);
    fs::remove(TornBytesFile(File()));
    Write(File(), whole + tail);
    const AppendResult result = Append(File(), 0);
    ASSERT_EQ(result.status, AppendStatus::kWritten);
    EXPECT_EQ(Contents(File()), whole + kRecord);
    EXPECT_EQ(Contents(TornBytesFile(File())), tail);
    ASSERT_TRUE(result.moved_tail);
    EXPECT_EQ(result.moved_tail->line, 4);
  }
}

// A write that fails after another program appended: the other program's
// record stays, only this append's own bytes are cut back.
TEST_F(AppendRecordTest, FailedWriteRemovesOnlyItsOwnBytes) {
  const std::string loaded = Record("X", "Y", "Z", "o");
  Write(File(), loaded);
  const int64_t mine = static_cast<int64_t>(loaded.size());
  int64_t theirs = mine;
  AppendSteps other;
  const MethodRecord their_method{"P", "Q", "R", "zapisane"};
  ASSERT_EQ(AppendMethodLocked(File(), theirs, their_method, other).status,
            AppendStatus::kWritten);
  const std::string both = loaded + Record("P", "Q", "R", "zapisane");

  int writes = 0;
  const AppendResult result =
      Append(File(), mine, [&](int fd, const char* data, size_t size) {
        if (writes++ > 0) {
          errno = ENOSPC;
          return ssize_t{-1};
        }
        return ::write(fd, data, size / 2);
      });
  EXPECT_EQ(result.status, AppendStatus::kFailed);
  EXPECT_EQ(result.failure.step, "zapis");
  EXPECT_EQ(result.failure.error, ENOSPC);
  ASSERT_EQ(result.others.size(), 1u);
  EXPECT_EQ(result.others[0], their_method);
  EXPECT_EQ(Contents(File()), both);
}

// Under a file size limit that leaves room for part of the record the write
// fails with EFBIG (SIGXFSZ ignored, as the program does), and the file is
// as before.
TEST_F(AppendRecordTest, FileSizeLimitIsAFailedWrite) {
  const std::string old = Record("X", "Y", "Z", "o");
  Write(File(), old);
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = old.size() + 10;
    const rlimit r{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
    const AppendResult result = Append(File(), 0);
    if (result.status != AppendStatus::kFailed) return 1;
    return AppendFailureLines(File(), result.failure)[1] ==
                   "zapis: przekroczona dozwolona wielkosc pliku (File too "
                   "large)."
               ? 0
               : 2;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(File()), old);
}

// Bytes after the last whole record that cannot all be moved aside (the
// side file reaches the file size limit): the base stays as it was, and
// the side file keeps what it held before, without a part of these bytes.
TEST_F(AppendRecordTest, ASideFileWriteThatFailsTakesBackItsBytes) {
  const std::string old = Record("X", "Y", "Z", "o");
  const std::string tail = "\"X\",\"" + std::string(3000, 'q');
  const std::string earlier = std::string(100, 'e');
  Write(File(), old + tail);
  Write(TornBytesFile(File()), earlier);
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = earlier.size() + 1000;
    const rlimit r{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
    return Append(File(), static_cast<int64_t>(old.size())).status ==
                   AppendStatus::kFailed
               ? 0
               : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(File()), old + tail);
  EXPECT_EQ(Contents(TornBytesFile(File())), earlier);
}

// Keeps what the loader reports of a torn record.
struct TornRecorder : LoadReporter {
  void Torn(const TornRecord& torn) override { seen.push_back(torn); }
  std::vector<TornRecord> seen;
};

class TwoProgramsTest : public AppendRecordTest {
 protected:
  // A program's knowledge base loaded from the file: cells hold two methods.
  void Load(KnowledgeBase& kb, LoadReporter& reporter) {
    CreateKb(kb, 5, 2, 50, 2);
    SetNames(kb, {"A", "B", "C"}, {"X", "Y"});
    kb.Folder = dir_.path();
    kb.ReactionBaseFile = "baza.txt";
    LoadReactionBase(kb, reporter);
  }

  // The entry's append as the program makes it (auxiliary second
  // substrates, so no exchanged form); the exit status tells what the
  // program reported: 0 written, 1 not written, 2 failed.
  int AppendAsProgram(KnowledgeBase& kb, const MethodRecord& own) {
    AppendSteps steps;
    steps.take_other = [&](const MethodRecord& r) {
      TakeOtherProgramsMethod(kb, r);
    };
    steps.decide = [&] {
      return InsertMethod(kb, own.s1, own.p, own.s2, own.description).outcome ==
             InsertOutcome::kStored;
    };
    switch (AppendMethodLocked(File(), kb.ReactionBaseReadUpTo, own, steps)
                .status) {
      case AppendStatus::kWritten:
        return 0;
      case AppendStatus::kNotWritten:
        return 1;
      case AppendStatus::kFailed:
        break;
    }
    return 2;
  }
};

// Two programs load the same base and append at the same moment (released
// together from a pipe), many times over: each method is in the file once,
// every record is whole, and what each program reports is what the file
// holds.
TEST_F(TwoProgramsTest, AppendingAtOnce) {
  const std::string base = Record("A", "B", "X", "stara");
  struct Case {
    const char* what;
    MethodRecord first, second;
    int written;  // how many of the two are written
  };
  const std::vector<Case> cases = {
      {"two different methods",
       {"A", "C", "X", "pierwsza"},
       {"A", "C", "Y", "druga"},
       2},
      {"the same method",
       {"A", "C", "X", "ta sama"},
       {"A", "C", "X", "ta sama"},
       1},
      {"the last free pair of a cell",
       {"A", "B", "X", "pierwsza"},
       {"A", "B", "Y", "druga"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 20; ++round) {
      Write(File(), base);
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      pid_t children[2];
      for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] == 0) {
          ::close(go[1]);
          KnowledgeBase kb;
          LoadReporter quiet;
          Load(kb, quiet);
          char byte;
          if (::read(go[0], &byte, 1) != 0) ::_exit(3);
          ::_exit(AppendAsProgram(kb, i == 0 ? c.first : c.second));
        }
      }
      ::close(go[0]);
      ::close(go[1]);
      int written = 0;
      std::vector<MethodRecord> reported;
      for (int i = 0; i < 2; ++i) {
        int status = 0;
        ::waitpid(children[i], &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_LE(WEXITSTATUS(status), 1);
        if (WEXITSTATUS(status) == 0) {
          ++written;
          reported.push_back(i == 0 ? c.first : c.second);
        }
      }
      ASSERT_EQ(written, c.written);
      const std::string file = Contents(File());
      const ScannedRecords scanned = ScanRecords(file);
      ASSERT_EQ(scanned.end, file.size()) << "a torn or foreign line";
      ASSERT_EQ(scanned.records.size(), 1u + written);
      // The records after the old one are the reported ones, in some order.
      std::vector<MethodRecord> in_file(scanned.records.begin() + 1,
                                        scanned.records.end());
      ASSERT_TRUE(std::is_permutation(in_file.begin(), in_file.end(),
                                      reported.begin(), reported.end()));
    }
  }
}

// A program killed in the middle of its write (here between two parts of
// the record) leaves the earlier records whole; the next start reports the
// torn one with its line, keeps its bytes in the side file and loads the
// rest.
TEST_F(TwoProgramsTest, KilledDuringTheWriteTheNextStartLoadsTheRest) {
  const std::string base =
      Record("A", "B", "X", "pierwsza") + Record("B", "C", "Y", "druga");
  Write(File(), base);
  const int status = InChild([&] {
    Append(File(), -1, [](int fd, const char* data, size_t size) {
      [[maybe_unused]] ssize_t n = ::write(fd, data, size / 2);
      ::raise(SIGKILL);
      return ssize_t{-1};
    });
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::string torn = Contents(File()).substr(base.size());
  ASSERT_FALSE(torn.empty());

  KnowledgeBase kb;
  TornRecorder reporter;
  Load(kb, reporter);
  ASSERT_EQ(reporter.seen.size(), 1u);
  EXPECT_EQ(reporter.seen[0].file, "baza.txt");
  EXPECT_EQ(reporter.seen[0].line, 7);
  EXPECT_EQ(reporter.seen[0].side_file, "baza.txt.urwane");
  EXPECT_EQ(reporter.seen[0].fate, TornRecord::Fate::kMoved);
  EXPECT_EQ(kb.DescriptionCount, 2);
  EXPECT_EQ(Contents(File()), base);
  EXPECT_EQ(Contents(TornBytesFile(File())), torn);
  EXPECT_EQ(kb.ReactionBaseReadUpTo, static_cast<int64_t>(base.size()));
}

// A UTF-8 base whose last record is cut inside a character (its letters
// and its separator take two or three bytes): the record is torn like any
// other, not a fault of the text that stops the start.
TEST_F(TwoProgramsTest, RecordCutInsideAUtf8CharacterIsMovedAsTorn) {
  const std::string separator = "\xE2\x96\x88\r\n";  // U+2588
  const std::string base =
      "\"A\",\"B\",\"X\"\r\n\"pierwsza \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\"\r\n" +
      separator;
  const std::string record =
      "\"B\",\"C\",\"Y\"\r\n\"druga \xC4\x85\"\r\n" + separator;
  int cuts = 0;
  for (size_t cut = 1; cut < record.size(); ++cut) {
    if ((static_cast<uint8_t>(record[cut]) & 0xC0) != 0x80) continue;
    ++cuts;
    const std::string torn = record.substr(0, cut);
    Write(File(), base + torn);
    fs::remove(TornBytesFile(File()));
    KnowledgeBase kb;
    TornRecorder reporter;
    try {
      Load(kb, reporter);
    } catch (const KbError& e) {
      ADD_FAILURE() << "cut at " << cut << ": " << e.lines[0];
      continue;
    }
    ASSERT_EQ(reporter.seen.size(), 1u) << cut;
    EXPECT_EQ(reporter.seen[0].line, 4) << cut;
    EXPECT_EQ(reporter.seen[0].fate, TornRecord::Fate::kMoved) << cut;
    EXPECT_EQ(kb.DescriptionCount, 1) << cut;
    EXPECT_EQ(Contents(File()), base) << cut;
    EXPECT_EQ(Contents(TornBytesFile(File())), torn) << cut;
  }
  EXPECT_EQ(cuts, 3);  // one in the letter, two in the separator
  // A character cut off before the end of the text stays a fault.
  Write(File(), base + "\"B\",\"C\",\"Y\"\r\n\"druga \xC4\"\r\n" + separator);
  KnowledgeBase kb;
  TornRecorder reporter;
  EXPECT_THROW(Load(kb, reporter), KbError);
}

// A torn record with no whole one before it stays where it is: moved
// aside, it would leave an empty file, which no later start could read.
// The next method written moves it aside instead.
TEST_F(TwoProgramsTest, ATornFirstRecordStaysUntilAMethodIsWritten) {
  const std::string torn = "\"A\",\"B\"";
  Write(File(), torn);
  for (int start = 0; start < 2; ++start) {
    KnowledgeBase kb;
    TornRecorder reporter;
    Load(kb, reporter);
    ASSERT_EQ(reporter.seen.size(), 1u);
    EXPECT_EQ(reporter.seen[0].line, 1);
    EXPECT_EQ(reporter.seen[0].fate, TornRecord::Fate::kOnlyRecord);
    EXPECT_EQ(kb.DescriptionCount, 0);
    EXPECT_EQ(Contents(File()), torn);
    EXPECT_FALSE(fs::exists(TornBytesFile(File())));
  }
  KnowledgeBase kb;
  TornRecorder reporter;
  Load(kb, reporter);
  EXPECT_EQ(AppendAsProgram(kb, {"A", "C", "X", "nowa"}), 0);
  EXPECT_EQ(Contents(File()), Record("A", "C", "X", "nowa"));
  EXPECT_EQ(Contents(TornBytesFile(File())), torn);
}

// The file changed in place while the program ran (an editor, a copy over
// it), so the end of what was read no longer ends a record: the append
// goes after the file's last whole record, moves aside only what follows
// that, and takes no record for another program's.
TEST_F(AppendRecordTest, AFileChangedInPlaceKeepsEveryWholeRecord) {
  const std::string first = Record("A", "B", "C", "pierwszy");
  const std::string last = Record("A", "D", "C", "ostatni opis");
  const int64_t read = static_cast<int64_t>(first.size() + last.size());
  const std::string own = Record("A", "E", "C", "nowy");
  const struct {
    const char* what;
    std::string now;    // the file when the append comes
    std::string kept;   // what stays before the own record
    std::string moved;  // what goes to the side file
  } cases[] = {
      {"a description made longer",
       Record("A", "B", "C", "pierwszy, 10") + last,
       Record("A", "B", "C", "pierwszy, 10") + last, ""},
      {"a description made shorter", Record("A", "B", "C", "p") + last,
       Record("A", "B", "C", "p") + last, ""},
      {"cut short inside the last record", first + last.substr(0, 9), first,
       last.substr(0, 9)},
      // A record spoiled by hand before the end of what was read: only what
      // follows that end goes, as ever; the spoiled record is not moved.
      {"a separator spoiled, a cut-off record after the end",
       first.substr(0, first.size() - 3) + "#\r\n" + last + "\"A\",\"F\"",
       first.substr(0, first.size() - 3) + "#\r\n" + last, "\"A\",\"F\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(File(), c.now);
    fs::remove(TornBytesFile(File()));
    int64_t read_up_to = read;
    int others = 0;
    AppendSteps steps;
    steps.take_other = [&](const MethodRecord&) { ++others; };
    const AppendResult result =
        AppendMethodLocked(File(), read_up_to, {"A", "E", "C", "nowy"}, steps);
    ASSERT_EQ(result.status, AppendStatus::kWritten);
    EXPECT_EQ(Contents(File()), c.kept + own);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(result.moved_tail.has_value(), !c.moved.empty());
    if (!c.moved.empty()) {
      EXPECT_EQ(Contents(TornBytesFile(File())), c.moved);
    }
    EXPECT_EQ(read_up_to, static_cast<int64_t>(c.kept.size() + own.size()));
  }
}

}  // namespace
}  // namespace kompendium
