// Helpers for the command-line tests: running the built program with
// arguments, the bases of the source tree, a scratch folder, and a session
// on a loaded base for the menu's side of a comparison.
#ifndef KOMPENDIUM_CLI_CLI_TEST_SUPPORT_H_
#define KOMPENDIUM_CLI_CLI_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kb/kb_test_support.h"

namespace kompendium::cli_testing {

namespace fs = std::filesystem;

inline fs::path BundledBase() { return testing_support::SourcePath("data"); }
inline fs::path YeastBase() {
  return testing_support::SourcePath("data/examples/yeast");
}

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Scratch = testing_support::TempFolder;

// The shell command that runs the program with `args`, stderr into `err`.
inline std::string CommandText(const std::vector<std::string>& args,
                               const fs::path& err) {
  std::string command = Quoted(KOMPENDIUM_BINARY);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return command + " 2>" + Quoted(err.string()) + " </dev/null";
}

// Runs the shell command `command` and waits for it: its exit status (-1
// when it did not exit) and what it wrote on stdout.
inline Run RunShell(const std::string& command) {
  Run run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.out.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the program with `args` and waits for it.
inline Run RunProgram(const std::vector<std::string>& args) {
  Scratch scratch;
  const fs::path err = scratch.path() / "stderr";
  Run run = RunShell(CommandText(args, err));
  run.err = ReadAll(err);
  return run;
}

// The program's JSON answer, parsed; an answer that is no JSON fails the
// test and gives null.
inline nlohmann::json JsonOf(const Run& run) {
  try {
    return nlohmann::json::parse(run.out);
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << "not JSON: " << e.what() << "\n" << run.out;
    return nullptr;
  }
}

}  // namespace kompendium::cli_testing

#endif  // KOMPENDIUM_CLI_CLI_TEST_SUPPORT_H_
