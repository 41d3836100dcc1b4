#include "kb/append_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kb/kb_error.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;

const std::string kRecord =
    "\"A, 1\",\"B\",\"C\"\r\n\"opis, z przecinkiem\"\r\n\xDB\r\n";

// Appends kRecord; a failure is shown on `screen` and ends the program, as
// new-method entry shows it.
void Append(TextScreen& screen, const fs::path& file) {
  try {
    AppendReactionRecord(file, "A, 1", "B", "C", "opis, z przecinkiem");
  } catch (KbError& error) {
    EndWithMessage(screen, std::move(error.lines));
  }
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

class AppendRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/append_record_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    // Other users may enter the folder (see the read-only test).
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs Append and returns the lines of the message that ended the program.
  std::vector<std::string> FailingAppend(const fs::path& file) {
    TextScreen screen;
    try {
      Append(screen, file);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_status, 1);
      return end.message_lines;
    }
    ADD_FAILURE() << "the append was reported as done";
    return {};
  }

  fs::path dir_;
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
    const fs::path file = dir_ / "BAZA.TXT";
    Write(file, c.before);
    TextScreen screen;
    Append(screen, file);
    EXPECT_EQ(Contents(file), c.after);
    EXPECT_EQ(screen.Dump(), std::string(24, '\n'));
  }
}

TEST_F(AppendRecordTest, MissingFileIsCreated) {
  const fs::path file = dir_ / "NOWA.TXT";
  TextScreen screen;
  Append(screen, file);
  EXPECT_EQ(Contents(file), kRecord);
}

TEST_F(AppendRecordTest, FileThatCannotBeOpenedEndsTheProgramNamingIt) {
  struct Case {
    const char* what;
    fs::path file;
    const char* cause;
  };
  fs::create_directory(dir_ / "FOLDER");
  const std::vector<Case> cases = {
      {"missing folder", dir_ / "BRAK" / "BAZA.TXT",
       "otwarcie pliku: nie ma takiego pliku lub folderu"},
      {"a folder", dir_ / "FOLDER", "otwarcie pliku: to jest folder, nie plik"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = FailingAppend(c.file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Nie mozna dopisac nowej metody do pliku *" +
                            c.file.string() + "*");
    EXPECT_EQ(lines[1].rfind(c.cause, 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Metoda nie zostala zapisana w pliku.");
  }
  EXPECT_FALSE(fs::exists(dir_ / "BRAK"));
}

TEST_F(AppendRecordTest, FullDiskIsAFailedWriteAndIsShown) {
  TextScreen screen;
  try {
    Append(screen, "/dev/full");
    ADD_FAILURE() << "the append was reported as done";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_status, 1);
  }
  EXPECT_EQ(screen.RowText(1).substr(0, 50),
            PadTo("Nie mozna dopisac nowej metody do pliku */dev/full*", 50));
  EXPECT_EQ(screen.RowText(2).substr(0, 29), "zapis: brak miejsca na dysku ");
}

TEST_F(AppendRecordTest, ReadOnlyFileIsRefusedAndLeftUnchanged) {
  const fs::path file = dir_ / "BAZA.TXT";
  const std::string old = "\"X\",\"Y\",\"Z\"\r\n\"o\"\r\n\xDB\r\n";
  Write(file, old);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                            fs::perms::others_read);
  // The superuser may write any file, so the append runs as an ordinary user
  // in a child process; the message comes back through a pipe.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(3);
    }
    TextScreen screen;
    int status = 0;
    std::string message;
    try {
      Append(screen, file);
    } catch (const ProgramEnd& end) {
      status = end.exit_status;
      for (const std::string& line : end.message_lines) message += line + "\n";
    }
    if (::write(pipe_fds[1], message.data(), message.size()) < 0) status = 4;
    ::_exit(status);
  }
  ::close(pipe_fds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(message,
            "Nie mozna dopisac nowej metody do pliku *" + file.string() +
                "*\notwarcie pliku: brak prawa zapisu (Permission denied).\n"
                "Metoda nie zostala zapisana w pliku.\n");
  EXPECT_EQ(Contents(file), old);
}

}  // namespace
}  // namespace kompendium
