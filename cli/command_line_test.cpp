// RunCommand in the process: what a command that runs out of memory says.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <new>
#include <sstream>

namespace kompendium {
namespace {

TEST(RunCommandTest, RunningOutOfMemoryIsAOneLineDataError) {
  RegisterCommand({"bez-pamieci", "a command whose arrays cannot be had",
                   [](CLI::App&, CommandRun& run) {
                     run = [](std::ostream&, std::ostream&) -> int {
                       throw std::bad_alloc();
                     };
                   }});
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand({"bez-pamieci"}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "kompendium: Za malo pamieci na wykonanie polecenia.\n");
}

}  // namespace
}  // namespace kompendium
