// Why the knowledge base cannot go on: a data file that is missing or ends
// too early, a value out of range, a record of the wrong shape, a table too
// small. The loaders and the appending of a record throw it with the
// message, one line per element; a front end shows the lines and ends.
#ifndef KOMPENDIUM_KB_KB_ERROR_H_
#define KOMPENDIUM_KB_KB_ERROR_H_

#include <string>
#include <vector>

namespace kompendium {

struct KbError {
  std::vector<std::string> lines;
  // The line of a data file where the fault lies, when it lies in one; 0
  // otherwise. `file` names the file when the message does not (a record
  // of the reaction base that stops the loading); the message of text that
  // cannot be decoded names it itself.
  int line = 0;
  std::string file = {};
};

[[noreturn]] inline void FailWith(std::vector<std::string> lines, int line = 0,
                                  std::string file = {}) {
  throw KbError{std::move(lines), line, std::move(file)};
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_KB_ERROR_H_
